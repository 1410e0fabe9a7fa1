#pragma once
// Starts the analytics service, hands the stored remote-configuration values to the
// remote-configuration service as defaults, fetches and activates the current remote values,
// copies the 20 remote keys into the profile's RemoteConfig record and then runs the start-up's
// continuation. Its static AnalyticStatus is the send gate of every analytics event.
#include <functional>
#include <string_view>

#include "core/flow/Services.h"
#include "core/profile/RemoteConfig.h"
#include "platform/content/Fields.h"
#include "services/remote/PulseStatus.h"

namespace services {

class PulseManager : public platform::Component,
                     public core::flow::AnalyticsRole,
                     public core::flow::LevelAnalyticsRole,
                     public core::flow::StreetAnalyticsRole {
 public:
  ENGINE_TYPE(PulseManager)
  bool PushPrimoRev = false;      // the analytics revenue event "ad_impression" for every paid ad
  bool PushPrimoIos = false;      // not read here
  bool PushPrimoAndroid = false;  // also the second revenue event
  bool PushPrimoCustom = false;   // also the custom attribution event
  bool logDebug = false;          // "[Pulse]" debug lines
  static platform::Handle<PulseManager> Instance;
  static PulseStatus AnalyticStatus;
  static PulseStatus RemoteStatus;
  std::function<void()> OnRemoteSuccess;

  static void Describe(platform::content::Fields<PulseManager>& f);

  void InitPulse(std::function<void()> onSuccess) override;
  void ClickButton(std::string_view name, int level) override;
  // Level play's events, sent through PulseLogger.
  void LevelStart(int mode, int level, int car) override;
  void LevelFail(int mode, int level, int car, std::string_view failType) override;
  void LevelFailCrashed(int mode, int level, int car) override;
  void RegularEvent(const std::string& name, float time) override;

  // The 20 remote keys in the order they are sent and read.
  static const std::vector<std::string_view>& RemoteKeys();
  // Writes the active remote values of the 20 keys into `record`.
  static void ReadRemoteValues(core::RemoteConfig& record);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnDependencies(int status);
  void FetchRemote();
  void OnFetched();
  void StoreValues();
};

// Starts the attribution service's ad-revenue module once per process.
class TrackHelper : public platform::Component, public core::flow::AttributionRole {
 public:
  ENGINE_TYPE(TrackHelper)
  bool checkAtAwake = false;
  static bool started;  // the module has been started in this process

  static void Describe(platform::content::Fields<TrackHelper>& f) { f.Add("checkAtAwake", &TrackHelper::checkAtAwake); }

  platform::Routine DOCheckTrack() override;

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace services
