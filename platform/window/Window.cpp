#include "platform/window/Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/services/AdsSdk.h"
#include "platform/window/Gl.h"
#include "platform/window/Input.h"
#include "platform/window/Renderer.h"

namespace platform::window {

bool Window::DisplayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

namespace {

// The X server going away mid-run (it was stopped, the connection dropped) is fatal to the
// window system's library, which would print two lines of its own and exit 1. The game says so
// in one line of its own instead and exits with its code; saves are whole files, so the progress
// on disk is what the last save wrote.
int DisplayLost(void*) {
  static constexpr char kLine[] = "game: the display went away; the game stops\n";
  [[maybe_unused]] const ssize_t written = ::write(2, kLine, sizeof kLine - 1);
  ::_exit(kExitDisplayLost);
}

void WatchTheDisplay() {
  void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);  // only when the window uses X
  if (x11 == nullptr) return;
  using Handler = int (*)(void*);
  using SetHandler = Handler (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(::dlsym(x11, "XSetIOErrorHandler"))) set(&DisplayLost);
  ::dlclose(x11);
}

}  // namespace

Window::Window() = default;

Window::~Window() {
  renderer_.reset();
  input_.reset();
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

bool Window::Open(const WindowOptions& options, std::string& error) {
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive as fingers only
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  // When no window system answers (DISPLAY names no server), the video system falls back to
  // drawing off screen: a window nobody sees. That is no window; say so, unless asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy") &&
      (asked == nullptr || std::string_view(asked) != driver)) {
    const char* display = SDL_getenv("DISPLAY");
    error = std::string("cannot open the display") + (display != nullptr ? std::string(" ") + display : "") +
            " (no window system answers)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (window_ == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    error = std::string("cannot create a GL 3.3 context: ") + SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  fullscreen_ = options.fullscreen;
  Log::Info(std::string("Window: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  renderer_ = std::make_unique<Renderer>();
  input_ = std::make_unique<InputMapper>();
  UpdateSize();
  WatchTheDisplay();
  return true;
}

void Window::UpdateSize() {
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  if (width_ > 0 && height_ > 0) Application::SetScreenSize(width_, height_);
}

bool Window::PumpEvents() {
  bool open = true;
  // The window is the ads' device: a phone held sideways, 384 units high, so a banner takes the
  // share of the screen it would take there.
  if (height_ > 0) {
    const float scale = static_cast<float>(height_) / 384.0f;
    ads::AdsSdk::SetDevice(scale, static_cast<float>(width_) / scale);
  }
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    if (e.type == SDL_QUIT) open = false;
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateSize();
    }
    if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.scancode == SDL_SCANCODE_F11) {
      SetFullscreen(!fullscreen_);
    }
    input_->Handle(e, width_, height_, PixelsPerPoint());
  }
  input_->Update(width_, height_);
  return open;
}

float Window::PixelsPerPoint() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w > 0 && width_ > 0 ? static_cast<float>(width_) / static_cast<float>(w) : 1.0f;
}

void Window::SetFullscreen(bool fullscreen) {
  if (window_ == nullptr) return;
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = fullscreen;
  UpdateSize();
}

void Window::Resize(int width, int height) {
  if (window_ == nullptr) return;
  SDL_SetWindowSize(window_, width, height);
  SDL_PumpEvents();
  UpdateSize();
}

void Window::Render() {
  if (window_ == nullptr) return;
  renderer_->Render(width_, height_);
  input_->Rumble();
}

void Window::Present() {
  if (window_ != nullptr) SDL_GL_SwapWindow(window_);
}

Pixels Window::ReadFrame() const {
  Pixels out;
  if (window_ == nullptr || width_ <= 0 || height_ <= 0) return out;
  out.width = width_;
  out.height = height_;
  std::vector<uint8_t> flipped(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  out.rgba.resize(flipped.size());
  const size_t row = static_cast<size_t>(width_) * 4;
  for (int y = 0; y < height_; ++y) {
    std::copy_n(flipped.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(height_ - 1 - y)), row,
                out.rgba.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(y)));
  }
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the frame is opaque
  return out;
}

}  // namespace platform::window
