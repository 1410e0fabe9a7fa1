#include "platform/services/SocialSdk.h"

#include <utility>
#include <vector>

#include "platform/core/Engine.h"

namespace platform {
namespace {

class SocialSdkSystem : public EngineSystem {
 public:
  bool initialized = false;
  bool pending = false;
  int initCalls = 0;
  int activateCalls = 0;
  std::vector<std::function<void()>> callbacks;

  void BeginFrame() override {
    if (!pending) return;
    pending = false;
    initialized = true;
    auto done = std::move(callbacks);
    callbacks.clear();
    for (auto& callback : done) {
      if (callback) Engine::Guard(callback);
    }
  }
};

SocialSdkSystem& Sdk() { return Engine::Current().System<SocialSdkSystem>(); }

}  // namespace

bool SocialSdk::IsInitialized() { return Sdk().initialized; }

void SocialSdk::Init(std::function<void()> onInitComplete) {
  SocialSdkSystem& sdk = Sdk();
  sdk.initCalls += 1;
  sdk.callbacks.push_back(std::move(onInitComplete));
  sdk.pending = true;
}

bool SocialSdk::ActivateApp() {
  SocialSdkSystem& sdk = Sdk();
  if (!sdk.initialized) return false;
  sdk.activateCalls += 1;
  return true;
}

int SocialSdk::InitCalls() { return Sdk().initCalls; }
int SocialSdk::ActivateCalls() { return Sdk().activateCalls; }

}  // namespace platform
