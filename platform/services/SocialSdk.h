#pragma once
// Stand-in for the phone's social SDK. The game only initialises it, or tells it that the app
// is active when it is already initialised. Initialisation completes on the main loop at the
// start of the next frame. The state belongs to the running engine, so every test starts fresh.
#include <functional>

namespace platform {

class SocialSdk {
 public:
  static bool IsInitialized();
  // Starts initialising; `onInitComplete` (may be empty) runs at the start of the next frame,
  // when IsInitialized() turns true. Calls made before that complete together.
  static void Init(std::function<void()> onInitComplete = {});
  // Tells the SDK the app came to the foreground; ignored (false) before initialisation.
  static bool ActivateApp();

  // Read-outs for tests.
  static int InitCalls();
  static int ActivateCalls();
};

}  // namespace platform
