#pragma once
// Stand-in for the phone store's in-app review and app page. A review request answers on the
// main loop at the start of the next frame, as the test scripted it (by default the request and
// the review both succeed); opening the app page is recorded and logged. The state belongs to the
// running engine, so every test starts fresh.
#include <functional>
#include <string>
#include <vector>

namespace platform {

class StoreSdk {
 public:
  // The answer of a review request: an error name ("NO_ERROR" on success) for the request, and
  // whether the launched review flow then succeeded.
  struct ReviewScript {
    std::string requestError = "NO_ERROR";
    bool flowSuccess = true;
  };
  // Asks for the review flow; `onRequested(ok, errorName)` runs next frame. When ok, the flow may
  // be launched with LaunchReviewFlow, whose callback gets the flow's success.
  static void RequestReviewFlow(std::function<void(bool ok, const std::string& errorName)> onRequested);
  static void LaunchReviewFlow(std::function<void(bool success)> onDone);
  // Opens the store's page of the app `packageId`.
  static void OpenAppPage(const std::string& packageId);

  // For tests.
  static void SetReviewScript(ReviewScript script);
  static const std::vector<std::string>& OpenedPages();
  static int ReviewRequests();
};

}  // namespace platform
