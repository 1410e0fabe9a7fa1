#include "platform/window/Run.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/window/Window.h"

namespace platform::window {

namespace {
constexpr double kLongestFrame = 0.1;
}

int RunInWindow(Engine& game, Window& window, const RunOptions& options) {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  while (true) {
    if (!window.PumpEvents()) Application::Quit();
    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = std::clamp(static_cast<double>(now - last) / frequency, 1e-4, kLongestFrame);
    last = now;
    if (options.seconds >= 0) {
      // The last frame lands on the asked length exactly.
      const double left = options.seconds - Time::state().realTime;
      Time::state().nextFrameLength = static_cast<float>(std::max(1e-4, std::min(elapsed, left)));
    } else {
      Time::state().nextFrameLength = static_cast<float>(elapsed);
    }
    if (!Application::QuitRequested()) game.Frame();
    window.Render();
    const bool done = Application::QuitRequested() || (options.stopWhen && options.stopWhen()) ||
                      (options.seconds >= 0 && Time::state().realTime >= options.seconds - 1e-6);
    if (done) {
      if (!options.screenshot.empty()) {
        if (!WritePng(options.screenshot, window.ReadFrame())) {
          std::fprintf(stderr, "game: cannot write the screenshot '%s'\n", options.screenshot.c_str());
          return 1;
        }
      }
      return 0;
    }
    window.Present();
    // Keep to the target frame rate when the display does not pace the frames.
    const int target = Application::TargetFrameRate();
    if (target > 0) {
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
      const double wait = 1.0 / target - spent;
      if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
  }
}

}  // namespace platform::window
