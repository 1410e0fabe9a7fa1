#pragma once
// The windowed main loop: each frame takes the window's events, advances the engine by the real
// time that passed (at most 0.1 s, so a stall does not turn into a jump), draws and shows the
// frame, and keeps to the game's target frame rate when the display does not pace it.
#include <functional>
#include <string>

namespace platform {
class Engine;
}

namespace platform::window {

class Window;

struct RunOptions {
  double seconds = -1;     // game seconds of unscaled time to run; below 0: until the game quits
  std::string screenshot;  // PNG file the last frame goes to; empty: none
  std::function<bool()> stopWhen;  // also ends the run when it answers true (after the frame)
};

// Runs until the game quits, the window is closed or the seconds are up. 0, or 1 when the
// screenshot could not be written.
int RunInWindow(Engine& game, Window& window, const RunOptions& options);

}  // namespace platform::window
