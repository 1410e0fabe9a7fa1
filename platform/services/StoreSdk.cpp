/*
 * Plays back a scripted store review: each request or launch queues a call, and BeginFrame
 * delivers it at the start of a later frame. Opened app pages are only recorded and logged.
 */
#include "platform/services/StoreSdk.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

class StoreSdkSystem : public EngineSystem {
 public:
  StoreSdk::ReviewScript script;
  std::vector<std::string> opened;
  int requests = 0;
  std::vector<std::function<void()>> due;

  void BeginFrame() override {
    // Taken out before running, so a LaunchReviewFlow called from a request's callback is
    // delivered one frame later instead of changing the list being walked.
    auto now = std::move(due);
    due.clear();
    for (auto& call : now) Engine::Guard(call);
  }
};

StoreSdkSystem& Sdk() { return Engine::Current().System<StoreSdkSystem>(); }

}  // namespace

void StoreSdk::RequestReviewFlow(std::function<void(bool ok, const std::string& errorName)> onRequested) {
  StoreSdkSystem& sdk = Sdk();
  sdk.requests += 1;
  // The script is read at the time of the call, so changing it afterwards does not alter a result
  // already queued.
  const std::string error = sdk.script.requestError;
  sdk.due.push_back([onRequested = std::move(onRequested), error] {
    if (onRequested) onRequested(error == "NO_ERROR", error);
  });
}

void StoreSdk::LaunchReviewFlow(std::function<void(bool success)> onDone) {
  StoreSdkSystem& sdk = Sdk();
  const bool success = sdk.script.flowSuccess;
  sdk.due.push_back([onDone = std::move(onDone), success] {
    if (onDone) onDone(success);
  });
}

void StoreSdk::OpenAppPage(const std::string& packageId) {
  Sdk().opened.push_back(packageId);
  Log::Info("[Store] app page of " + packageId);
}

void StoreSdk::SetReviewScript(ReviewScript script) { Sdk().script = std::move(script); }
const std::vector<std::string>& StoreSdk::OpenedPages() { return Sdk().opened; }
int StoreSdk::ReviewRequests() { return Sdk().requests; }

}  // namespace platform
