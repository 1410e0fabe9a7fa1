#include "services/consent/CMP.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/services/MainThreadDispatcher.h"
#include "services/analytics/PulseLogger.h"

namespace Velto {

ENGINE_REGISTER(CMP)
ENGINE_METHOD(CMP, ResetConsentInformation)

engine::Handle<CMP> CMP::Instance;

namespace {

using engine::consent::ConsentSdk;
using engine::consent::ConsentStatus;

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::string StatusName() { return engine::consent::StatusName(ConsentSdk::Status()); }

engine::Routine RunAction(std::function<void()> action) {
  if (action) action();
  co_return;
}

// Consent events carry the seconds since the start.
void Event(const std::string& name) { PulseLogger::RegularEvent(name, engine::Time::realTime()); }

}  // namespace

void CMP::Describe(engine::content::Fields<CMP>& f) {
  f.Add("logPrefix", &CMP::logPrefix)
      .Add("debugGeography", &CMP::debugGeography)
      .Add("testDeviceIds", &CMP::testDeviceIds)
      .Add("buttonReset", &CMP::buttonReset);
}

void CMP::OnCreate() {
  if (!Instance) Instance = this;
  engine::KeepAcrossScenes(&owner());
  flow::Register<flow::ConsentRole>(*this, *this);
  if (buttonReset) {
    engine::Handle<CMP> self = this;
    resetToken_ = buttonReset->onClick.AddListener([self] {
      if (self) self->ResetConsentInformation();
    });
  }
}

void CMP::OnDestroy() {
  flow::Unregister<flow::ConsentRole>(*this);
  if (buttonReset) buttonReset->onClick.RemoveListener(resetToken_);
}

std::string CMP::Status() const { return Upper(StatusName()); }

void CMP::DOGatherConsent(std::function<void()> then) {
  // The routine takes its action by value (a lambda coroutine would refer to its closure).
  std::function<engine::Routine()> continuation = [then = std::move(then)] { return RunAction(then); };
  StartRoutine(DOGatherConsent(std::move(continuation)));
}

engine::Routine CMP::DOGatherConsent(std::function<engine::Routine()> onCanRequestAd) {
  CMP* gate = Instance.get();
  if (gate == nullptr) {
    engine::Log::Error(logPrefix + "PrimoConsentController NULL");
    co_return;
  }
  if (gate->isChecking) {
    engine::Log::Error(logPrefix + Status() + " CHECKING");
    co_return;
  }
  gate->OnCanRequestAd = std::move(onCanRequestAd);
  gate->continuationStarted_ = false;
  gate->endedWithoutAds_ = false;
  gate->isChecking = true;
  engine::consent::RequestParameters params;
  if (gate->debugGeography != engine::consent::DebugGeography::Disabled) {
    params.tagForUnderAgeOfConsent = false;
    params.hasDebugSettings = true;
    params.debug.geography = gate->debugGeography;
    params.debug.testDeviceIds = gate->testDeviceIds;
  }
  engine::Log::Info(logPrefix + Status() + " --> UPDATE");
  engine::Handle<CMP> self = gate;
  ConsentSdk::Update(params, [self](const std::string& error) {
    // The service may answer on another thread: the gate hears it on the main loop.
    engine::MainThreadDispatcher::RunOnMain([self, error] {
      if (self) self->OnUpdated(error);
    });
  });
  engine::Log::Info(logPrefix + Status() + " --> WAIT!");
  while (self && self->isChecking &&
         (ConsentSdk::Status() == ConsentStatus::Required || ConsentSdk::Status() == ConsentStatus::Unknown)) {
    co_await engine::NextFrame();
  }
  if (!self) co_return;
  Event("cmp_status_" + StatusName());
  engine::Log::Info(logPrefix + Status());
  self->endedWithoutAds_ = !ConsentSdk::CanRequestAds();
  if (ConsentSdk::CanRequestAds() && self->OnCanRequestAd && !self->continuationStarted_) {
    self->continuationStarted_ = true;
    auto continuation = self->OnCanRequestAd;
    co_await continuation();
  }
}

void CMP::OnUpdated(const std::string& error) {
  if (!error.empty()) {
    engine::Log::Error(logPrefix + Status() + " --> " + error);
    Event("cmp_update_error_" + StatusName());
    isChecking = false;
    HasUnknownError = true;
    return;
  }
  if (ConsentSdk::CanRequestAds()) {
    engine::Log::Info(logPrefix + "Update " + Status() + " -- Consent has already been gathered or not required");
    Event("cmp_update_success_" + StatusName());
    isChecking = false;
    if (OnCanRequestAd) {
      engine::Handle<CMP> self = this;
      engine::MainThreadDispatcher::Post([self] {
        if (self) self->RunContinuation();
      });
    }
    return;
  }
  engine::Log::Info(logPrefix + Status() + " --> LOAD AND SHOW ConsentForm If Required");
  Event("cmp_loadshow");
  engine::Handle<CMP> self = this;
  ConsentSdk::LoadAndShowConsentFormIfRequired([self](const std::string& formError) {
    engine::MainThreadDispatcher::RunOnMain([self, formError] {
      if (self) self->OnFormDismissed(formError);
    });
  });
}

void CMP::OnFormDismissed(const std::string& error) {
  if (!error.empty()) {
    engine::Log::Error(logPrefix + Status() + " --> " + error);
    Event("cmp_loadshow_error");
    HasUnknownError = true;
  } else {
    engine::Log::Info(logPrefix + Status() + " --> LOAD AND SHOW SUCCESS");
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

void CMP::ShowPrivacyOptionsForm(engine::ui::Button* privacyButton, std::function<void(const std::string&)> onComplete) {
  engine::Log::Info(logPrefix + "Showing privacy options form...");
  Event("cmp_option_show");
  engine::Handle<CMP> self = this;
  engine::Handle<engine::ui::Button> button = privacyButton;
  ConsentSdk::ShowPrivacyOptionsForm([self, button, onComplete](const std::string& error) {
    engine::MainThreadDispatcher::RunOnMain([self, button, onComplete, error] {
      if (!self) return;
      if (!error.empty()) {
        engine::Log::Error(self->logPrefix + "Showing privacy options form - ERROR " + error);
        if (onComplete) onComplete(error);
        Event("cmp_option_show_error");
        return;
      }
      if (engine::ui::Button* b = button.get()) {
        b->interactable = ConsentSdk::PrivacyOptionsRequirementStatus() ==
                          engine::consent::PrivacyOptionsRequirement::Required;
      }
      engine::Log::Info(self->logPrefix + "Showing privacy options form - SUCCESS");
      if (onComplete) onComplete({});
      Event("cmp_option_show_success");
    });
  });
}

bool CMP::CanRequestAds() const { return ConsentSdk::CanRequestAds(); }

}  // namespace Velto
