#pragma once
// The game's desktop window: an SDL window with a GL 3.3 core context, resizable, windowed or
// fullscreen (F11 switches), vsync when the driver offers it. It feeds SDL's events to the
// engine's input, keeps the engine's screen size at the drawable size, draws the engine's frame
// and reads it back for screenshots.
#include <memory>
#include <string>

#include "platform/window/Png.h"

struct SDL_Window;

namespace platform::window {

// The exit code of a run whose display went away while the window was open.
inline constexpr int kExitDisplayLost = 3;

class Renderer;
class InputMapper;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool visible = true;
  std::string title = "Driving School";
};

class Window {
 public:
  // Whether there is a display to open a window on (DISPLAY or WAYLAND_DISPLAY is set).
  static bool DisplayAvailable();

  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window; false with `error` set when SDL or GL refuse.
  bool Open(const WindowOptions& options, std::string& error);
  bool isOpen() const { return window_ != nullptr; }

  // Takes every waiting event; false once the player closed the window.
  bool PumpEvents();
  // Draws the current engine's frame, then shows it.
  void Render();
  void Present();
  // The last frame drawn (before it was shown), rows from the top.
  Pixels ReadFrame() const;

  void SetFullscreen(bool fullscreen);
  bool fullscreen() const { return fullscreen_; }
  // Sets the window's size in screen coordinates (tests of a resize).
  void Resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  bool vsync() const { return vsync_; }

  Renderer& renderer() { return *renderer_; }
  InputMapper& input() { return *input_; }
  SDL_Window* handle() const { return window_; }

 private:
  void UpdateSize();
  // Drawable pixels per window coordinate (mouse events come in window coordinates).
  float PixelsPerPoint() const;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<InputMapper> input_;
  int width_ = 0;
  int height_ = 0;
  bool fullscreen_ = false;
  bool vsync_ = false;
};

}  // namespace platform::window
