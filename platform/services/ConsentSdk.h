#pragma once
// Stand-in for the user-consent service. The player's answer comes from the --consent flag:
// "granted" or "denied" stand for an answer given in an earlier run; "required" (the default)
// shows the consent form on the first start, a screen of two buttons in the window, answered by
// the test headless (AnswerForm). The answer is stored in consent.json in the data folder as the
// service stores it, so the next start asks nothing; Reset forgets it; the privacy-options form
// shows the consent form again. Completions run on the main loop at the next frame after their
// latency, or on a worker thread when a test asks for it (SetCompleteOnWorker).
#include <functional>
#include <string>
#include <vector>

namespace platform::consent {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
const char* StatusName(ConsentStatus status);
enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };
enum class PrivacyOptionsRequirement { Unknown = 0, Required = 1, NotRequired = 2 };
enum class ConsentMode { Required, Granted, Denied };

struct DebugSettings {
  DebugGeography geography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceIds;
};
struct RequestParameters {
  bool tagForUnderAgeOfConsent = false;
  bool hasDebugSettings = false;
  DebugSettings debug;
};

// A completion: empty error text means none.
using Completion = std::function<void(const std::string& error)>;

class ConsentSdk {
 public:
  // The start's answer (the command line); kept across engines.
  static void SetMode(ConsentMode mode);
  static ConsentMode Mode();
  // False: the region needs no consent (NotRequired, ads allowed).
  static void SetRegionRequiresConsent(bool needed);

  static void Update(const RequestParameters& params, Completion done);
  static ConsentStatus Status();
  static bool CanRequestAds();
  static void LoadAndShowConsentFormIfRequired(Completion done);
  static void ShowPrivacyOptionsForm(Completion done);
  static PrivacyOptionsRequirement PrivacyOptionsRequirementStatus();
  static void Reset();

  // The form on screen and the player's answer to it.
  static bool FormShowing();
  static void AnswerForm(bool consent);

  // Tests.
  static void ScriptUpdateError(std::string message);
  static void ScriptFormError(std::string message);
  static void SetLatency(float seconds);
  static void SetCompleteOnWorker(bool onWorker);
  static void SetNeverComplete(bool never);
  static const RequestParameters& LastParameters();
  static int UpdateCount();
};

}  // namespace platform::consent
