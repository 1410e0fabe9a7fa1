#pragma once
// What the game flow asks of the services and cameras built in the libraries above it: roles of
// the one registry (core/flow/Roles.h), answered by the real components.
//
// Ad placements are passed by their enumeration value's name ("Mrec_Start_Level", "Native_Banner"),
// which is also the slot's name in logs and analytics.
#include <functional>
#include <string>
#include <string_view>

#include "core/flow/Roles.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace core {

namespace flow {

// Analytics and remote configuration (PulseManager, PulseLogger).
class AnalyticsRole {
 public:
  virtual ~AnalyticsRole() = default;
  // Starts analytics and the remote-configuration fetch; `onSuccess` runs on the main loop once
  // the fetched values are stored (never when the fetch fails).
  virtual void InitPulse(std::function<void()> onSuccess) = 0;
  // The button event `name` with the level number.
  virtual void ClickButton(std::string_view name, int level) = 0;
};

// The analytics of a level run (mode, level and car ids as numbers), answered by the analytics
// sender.
class LevelAnalyticsRole {
 public:
  virtual ~LevelAnalyticsRole() = default;
  virtual void LevelStart(int mode, int level, int car) = 0;
  virtual void LevelFail(int mode, int level, int car, std::string_view failType) = 0;
  virtual void LevelFailCrashed(int mode, int level, int car) = 0;
};

// The analytics sender's regular event, for the street (a pedestrian's exception).
class StreetAnalyticsRole {
 public:
  virtual ~StreetAnalyticsRole() = default;
  virtual void RegularEvent(const std::string& name, float time) = 0;
};

// Ad-revenue attribution start-up (TrackHelper).
class AttributionRole {
 public:
  virtual ~AttributionRole() = default;
  virtual platform::Routine DOCheckTrack() = 0;
};

// The user-consent gate (CMP).
class ConsentRole {
 public:
  virtual ~ConsentRole() = default;
  // Gathers consent; `then` runs once on the main loop when it is settled.
  virtual void DOGatherConsent(std::function<void()> then) = 0;
};

// The advertising facade (AdsController).
class AdsRole {
 public:
  virtual ~AdsRole() = default;
  virtual void InitSplashInter() = 0;  // the launch start with the opening ads
  virtual void InitPrimoAds() = 0;     // the late start: only preloads the formats
  virtual void LoadMrec(std::string_view mrec) = 0;
  virtual void HideMrec() = 0;
  virtual bool gameLoaded() const = 0;
  virtual void set_gameLoaded(bool loaded) = 0;
  virtual bool inGarage() const = 0;
  virtual bool useSmallBanner() const = 0;
  virtual void ShowSmallBanner() = 0;
  // Native banner refresh period in seconds.
  virtual float TimeLoadNative() const = 0;
  // Requests the native slot into `panel` (a native-ad view).
  virtual void RequestNative(std::string_view native, platform::SceneObject& panel) = 0;
};

// The interstitial waiting screen on the game controller's object (LoadingInter).
class InterScreenRole {
 public:
  virtual ~InterScreenRole() = default;
  // Shows the interstitial `placement` when `allowed`; `then` runs when it closes, or at once
  // when none is shown.
  virtual void ShowInter(std::string_view placement, bool allowed, std::function<void()> then) = 0;
};

// The two camera behaviours of the main camera object; the flow only switches them on and off.
class OrbitCameraRole {
 public:
  virtual ~OrbitCameraRole() = default;
};
class FollowCameraRole {
 public:
  virtual ~FollowCameraRole() = default;
};

}  // namespace flow

}  // namespace core
