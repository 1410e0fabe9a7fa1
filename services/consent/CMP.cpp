#include "services/consent/CMP.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/services/MainThreadDispatcher.h"
#include "services/analytics/PulseLogger.h"

namespace services {

ENGINE_REGISTER(CMP)
ENGINE_METHOD(CMP, ResetConsentInformation)

platform::Handle<CMP> CMP::Instance;

namespace {

using platform::consent::ConsentSdk;
using platform::consent::ConsentStatus;

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::string StatusName() { return platform::consent::StatusName(ConsentSdk::Status()); }

platform::Routine RunAction(std::function<void()> action) {
  if (action) action();
  co_return;
}

// Consent events carry the seconds since the start.
void Event(const std::string& name) { PulseLogger::RegularEvent(name, platform::Time::realTime()); }

}  // namespace

void CMP::Describe(platform::content::Fields<CMP>& f) {
  f.Add("logPrefix", &CMP::logPrefix)
      .Add("debugGeography", &CMP::debugGeography)
      .Add("testDeviceIds", &CMP::testDeviceIds)
      .Add("buttonReset", &CMP::buttonReset);
}

void CMP::OnCreate() {
  if (!Instance) Instance = this;
  platform::KeepAcrossScenes(&owner());
  core::flow::Register<core::flow::ConsentRole>(*this, *this);
  if (buttonReset) {
    platform::Handle<CMP> self = this;
    resetToken_ = buttonReset->onClick.AddListener([self] {
      if (self) self->ResetConsentInformation();
    });
  }
}

void CMP::OnDestroy() {
  core::flow::Unregister<core::flow::ConsentRole>(*this);
  if (buttonReset) buttonReset->onClick.RemoveListener(resetToken_);
}

std::string CMP::Status() const { return Upper(StatusName()); }

void CMP::DOGatherConsent(std::function<void()> then) {
  // The routine takes its action by value (a lambda coroutine would refer to its closure).
  std::function<platform::Routine()> continuation = [then = std::move(then)] { return RunAction(then); };
  StartRoutine(DOGatherConsent(std::move(continuation)));
}

platform::Routine CMP::DOGatherConsent(std::function<platform::Routine()> onCanRequestAd) {
  CMP* gate = Instance.get();
  if (gate == nullptr) {
    platform::Log::Error(logPrefix + "PrimoConsentController NULL");
    co_return;
  }
  if (gate->isChecking) {
    platform::Log::Error(logPrefix + Status() + " CHECKING");
    co_return;
  }
  gate->OnCanRequestAd = std::move(onCanRequestAd);
  gate->continuationStarted_ = false;
  gate->endedWithoutAds_ = false;
  gate->isChecking = true;
  platform::consent::RequestParameters params;
  if (gate->debugGeography != platform::consent::DebugGeography::Disabled) {
    params.tagForUnderAgeOfConsent = false;
    params.hasDebugSettings = true;
    params.debug.geography = gate->debugGeography;
    params.debug.testDeviceIds = gate->testDeviceIds;
  }
  platform::Log::Info(logPrefix + Status() + " --> UPDATE");
  platform::Handle<CMP> self = gate;
  ConsentSdk::Update(params, [self](const std::string& error) {
    // The service may answer on another thread: the gate hears it on the main loop.
    platform::MainThreadDispatcher::RunOnMain([self, error] {
      if (self) self->OnUpdated(error);
    });
  });
  platform::Log::Info(logPrefix + Status() + " --> WAIT!");
  while (self && self->isChecking &&
         (ConsentSdk::Status() == ConsentStatus::Required || ConsentSdk::Status() == ConsentStatus::Unknown)) {
    co_await platform::NextFrame();
  }
  if (!self) co_return;
  Event("cmp_status_" + StatusName());
  platform::Log::Info(logPrefix + Status());
  self->endedWithoutAds_ = !ConsentSdk::CanRequestAds();
  if (ConsentSdk::CanRequestAds() && self->OnCanRequestAd && !self->continuationStarted_) {
    self->continuationStarted_ = true;
    auto continuation = self->OnCanRequestAd;
    co_await continuation();
  }
}

void CMP::OnUpdated(const std::string& error) {
  if (!error.empty()) {
    platform::Log::Error(logPrefix + Status() + " --> " + error);
    Event("cmp_update_error_" + StatusName());
    isChecking = false;
    HasUnknownError = true;
    return;
  }
  if (ConsentSdk::CanRequestAds()) {
    platform::Log::Info(logPrefix + "Update " + Status() + " -- Consent has already been gathered or not required");
    Event("cmp_update_success_" + StatusName());
    isChecking = false;
    if (OnCanRequestAd) {
      platform::Handle<CMP> self = this;
      platform::MainThreadDispatcher::Post([self] {
        if (self) self->RunContinuation();
      });
    }
    return;
  }
  platform::Log::Info(logPrefix + Status() + " --> LOAD AND SHOW ConsentForm If Required");
  Event("cmp_loadshow");
  platform::Handle<CMP> self = this;
  ConsentSdk::LoadAndShowConsentFormIfRequired([self](const std::string& formError) {
    platform::MainThreadDispatcher::RunOnMain([self, formError] {
      if (self) self->OnFormDismissed(formError);
    });
  });
}

void CMP::OnFormDismissed(const std::string& error) {
  if (!error.empty()) {
    platform::Log::Error(logPrefix + Status() + " --> " + error);
    Event("cmp_loadshow_error");
    HasUnknownError = true;
  } else {
    platform::Log::Info(logPrefix + Status() + " --> LOAD AND SHOW SUCCESS");
    Event("cmp_loadshow_success");
  }
  isChecking = false;
}

void CMP::RunContinuation() {
  if (continuationStarted_ || !OnCanRequestAd) return;
  continuationStarted_ = true;
  StartRoutine(OnCanRequestAd());
}

void CMP::ResetConsentInformation() {
  Event("cmp_reset");
  ConsentSdk::Reset();
}

void CMP::ShowPrivacyOptionsForm(platform::ui::Button* privacyButton,
                                 std::function<void(const std::string&)> onComplete) {
  platform::Log::Info(logPrefix + "Showing privacy options form...");
  Event("cmp_option_show");
  platform::Handle<CMP> self = this;
  platform::Handle<platform::ui::Button> button = privacyButton;
  ConsentSdk::ShowPrivacyOptionsForm([self, button, onComplete](const std::string& error) {
    platform::MainThreadDispatcher::RunOnMain([self, button, onComplete, error] {
      if (!self) return;
      if (!error.empty()) {
        platform::Log::Error(self->logPrefix + "Showing privacy options form - ERROR " + error);
        if (onComplete) onComplete(error);
        Event("cmp_option_show_error");
        return;
      }
      if (platform::ui::Button* b = button.get()) {
        b->interactable = ConsentSdk::PrivacyOptionsRequirementStatus() ==
                          platform::consent::PrivacyOptionsRequirement::Required;
      }
      platform::Log::Info(self->logPrefix + "Showing privacy options form - SUCCESS");
      if (onComplete) onComplete({});
      Event("cmp_option_show_success");
    });
  });
}

bool CMP::CanRequestAds() const { return ConsentSdk::CanRequestAds(); }

}  // namespace services
