#include "platform/services/ConsentSdk.h"

#include <nlohmann/json.hpp>
#include <thread>
#include <utility>

#include "platform/app/Application.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"
#include "platform/services/MainThreadDispatcher.h"
#include "platform/ui/SceneEvent.h"

namespace platform::consent {
namespace {

ConsentMode& ModeSetting() {
  static ConsentMode mode = ConsentMode::Required;
  return mode;
}

struct Timed {
  double due;
  std::function<void()> action;
};

class ConsentSystem : public EngineSystem {
 public:
  bool loaded = false;
  bool regionRequires = true;
  bool stored = false;      // an answer is stored
  bool storedAllows = false;
  ConsentStatus status = ConsentStatus::Unknown;
  bool canRequest = false;
  std::string updateError;
  std::string formError;
  float latency = 0.2f;
  bool onWorker = false;
  bool never = false;
  int updates = 0;
  RequestParameters last;
  std::vector<Timed> timed;
  std::vector<std::thread> workers;
  Completion formDone;
  bool formShowing = false;
  Handle<SceneObject> form;

  ~ConsentSystem() override {
    for (auto& w : workers) w.join();
  }

  static std::string Path() { return files::Join(Application::PersistentDataPath(), "consent.json"); }

  void LoadStored() {
    if (loaded) return;
    loaded = true;
    if (ModeSetting() != ConsentMode::Required) {
      Store(ModeSetting() == ConsentMode::Granted);
      return;
    }
    if (auto text = files::ReadAll(Path())) {
      const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
      if (json.is_object() && json.value("status", 0) == static_cast<int>(ConsentStatus::Obtained)) {
        stored = true;
        storedAllows = json.value("canRequestAds", false);
      }
    }
    if (stored) {
      status = ConsentStatus::Obtained;
      canRequest = storedAllows;
    }
  }

  void Store(bool allows) {
    stored = true;
    storedAllows = allows;
    status = ConsentStatus::Obtained;
    canRequest = allows;
    const nlohmann::json json = {{"status", static_cast<int>(ConsentStatus::Obtained)}, {"canRequestAds", allows}};
    if (!files::WriteAtomic(Path(), json.dump())) Log::Warning("[Consent] Could not store the consent answer");
  }

  // Runs `done` after the latency; `first` (main thread) takes effect just before it.
  void Complete(Completion done, std::string error, std::function<void()> first = {}) {
    if (never || !done) return;
    timed.push_back({Time::realTimeAsDouble() + latency, [this, done = std::move(done), error = std::move(error),
                                                          first = std::move(first)] {
                       if (first) first();
                       if (onWorker) {
                         workers.emplace_back([done, error] { done(error); });
                       } else {
                         done(error);
                       }
                     }});
  }

  void BeginFrame() override {
    for (auto& w : workers) w.join();
    workers.clear();
    const double now = Time::realTimeAsDouble();
    std::vector<Timed> due;
    std::vector<Timed> later;
    for (auto& t : timed) (t.due <= now ? due : later).push_back(std::move(t));
    timed = std::move(later);
    for (auto& t : due) Engine::Guard(t.action);
  }

  void ShowForm(Completion done) {
    formDone = std::move(done);
    formShowing = true;
    if (Template* layout = ResourceStore::Load<Template>("ui/screens/ConsentForm")) {
      try {
        SceneObject* view = Instantiate(*layout);
        KeepAcrossScenes(view);
        form = view;
      } catch (const std::exception& error) {
        Log::Exception(error);
      }
    }
  }

  void Answer(bool consent) {
    if (!formShowing) return;
    formShowing = false;
    if (SceneObject* view = form.get()) Destroy(view);
    form.reset();
    Completion done = std::move(formDone);
    formDone = nullptr;
    std::string error = std::move(formError);
    formError.clear();
    // The answer takes effect as the form's dismissal is reported.
    Complete(std::move(done), std::move(error), [this, consent] { Store(consent); });
  }
};

ConsentSystem& Sdk() {
  MainThreadDispatcher::Attach();
  ConsentSystem& sdk = Engine::Current().System<ConsentSystem>();
  sdk.LoadStored();
  return sdk;
}

// The two buttons of the consent form call these.
class ConsentFormView : public Component {
 public:
  ENGINE_TYPE(ConsentFormView)
  void Accept() { ConsentSdk::AnswerForm(true); }
  void Decline() { ConsentSdk::AnswerForm(false); }
};
ENGINE_REGISTER(ConsentFormView)
ENGINE_METHOD(ConsentFormView, Accept)
ENGINE_METHOD(ConsentFormView, Decline)

}  // namespace

const char* StatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
  }
  return "Unknown";
}

void ConsentSdk::SetMode(ConsentMode mode) { ModeSetting() = mode; }
ConsentMode ConsentSdk::Mode() { return ModeSetting(); }
void ConsentSdk::SetRegionRequiresConsent(bool needed) { Sdk().regionRequires = needed; }

void ConsentSdk::Update(const RequestParameters& params, Completion done) {
  ConsentSystem& sdk = Sdk();
  sdk.updates += 1;
  sdk.last = params;
  std::string error = std::move(sdk.updateError);
  sdk.updateError.clear();
  if (error.empty()) {
    if (!sdk.regionRequires) {
      sdk.status = ConsentStatus::NotRequired;
      sdk.canRequest = true;
    } else if (sdk.stored) {
      sdk.status = ConsentStatus::Obtained;
      sdk.canRequest = sdk.storedAllows;
    } else {
      sdk.status = ConsentStatus::Required;
      sdk.canRequest = false;
    }
  }
  sdk.Complete(std::move(done), std::move(error));
}

ConsentStatus ConsentSdk::Status() { return Sdk().status; }
bool ConsentSdk::CanRequestAds() { return Sdk().canRequest; }

void ConsentSdk::LoadAndShowConsentFormIfRequired(Completion done) {
  ConsentSystem& sdk = Sdk();
  if (sdk.status != ConsentStatus::Required) {
    sdk.Complete(std::move(done), {});
    return;
  }
  sdk.ShowForm(std::move(done));
}

void ConsentSdk::ShowPrivacyOptionsForm(Completion done) { Sdk().ShowForm(std::move(done)); }

PrivacyOptionsRequirement ConsentSdk::PrivacyOptionsRequirementStatus() {
  return Sdk().regionRequires ? PrivacyOptionsRequirement::Required : PrivacyOptionsRequirement::NotRequired;
}

void ConsentSdk::Reset() {
  ConsentSystem& sdk = Sdk();
  sdk.stored = false;
  sdk.storedAllows = false;
  sdk.status = ConsentStatus::Unknown;
  sdk.canRequest = false;
  files::RemoveAll(ConsentSystem::Path());
}

bool ConsentSdk::FormShowing() { return Sdk().formShowing; }
void ConsentSdk::AnswerForm(bool consent) { Sdk().Answer(consent); }

void ConsentSdk::ScriptUpdateError(std::string message) { Sdk().updateError = std::move(message); }
void ConsentSdk::ScriptFormError(std::string message) { Sdk().formError = std::move(message); }
void ConsentSdk::SetLatency(float seconds) { Sdk().latency = seconds; }
void ConsentSdk::SetCompleteOnWorker(bool onWorker) { Sdk().onWorker = onWorker; }
void ConsentSdk::SetNeverComplete(bool never) { Sdk().never = never; }
const RequestParameters& ConsentSdk::LastParameters() { return Sdk().last; }
int ConsentSdk::UpdateCount() { return Sdk().updates; }

}  // namespace platform::consent
