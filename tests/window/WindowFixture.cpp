#include "tests/window/WindowFixture.h"

#include <filesystem>

#include "platform/app/Application.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/window/Renderer.h"

namespace window_test {

WindowTest::WindowTest() {
  platform::window::WindowOptions options;
  options.vsync = false;
  window_ = std::make_unique<platform::window::Window>();
  if (!window_->Open(options, error_)) window_.reset();
}

WindowTest::~WindowTest() {
  window_.reset();
  platform::Application::Reset();
}

void WindowTest::SetUp() {
  if (window_ == nullptr) GTEST_SKIP() << "no window: " << error_ << " (run through tests/window/run-window-test.sh)";
}

void WindowTest::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) {
    window_->PumpEvents();
    running().Frame();
    window_->Render();
    window_->Present();
  }
}

platform::window::Pixels WindowTest::Shot() {
  window_->Render();
  return window_->ReadFrame();
}

void WindowTest::Keep(const platform::window::Pixels& shot, const std::string& name) const {
  const std::string folder = std::filesystem::current_path().string() + "/build/window-shots";
  std::filesystem::create_directories(folder);
  platform::window::WritePng(folder + "/" + name + ".png", shot);
}

void WindowTest::PushMouseButton(int x, int y, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  e.button.clicks = 1;
  e.button.windowID = SDL_GetWindowID(window_->handle());
  SDL_PushEvent(&e);
}

void WindowTest::PushMouseClick(int x, int y) {
  PushMouseButton(x, y, true);
  RunFrames(1);
  PushMouseButton(x, y, false);
  RunFrames(1);
}

void WindowTest::PushKey(SDL_Scancode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = key;
  e.key.keysym.sym = SDL_GetKeyFromScancode(key);
  e.key.windowID = SDL_GetWindowID(window_->handle());
  SDL_PushEvent(&e);
}

void WindowTest::PushFinger(SDL_FingerID finger, float x, float y, Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = 1;
  e.tfinger.windowID = SDL_GetWindowID(window_->handle());
  SDL_PushEvent(&e);
}

png_check::Region WindowTest::RegionOf(const platform::window::Pixels& shot, const platform::SceneObject* object) {
  return RegionIn(shot.height, object);
}

png_check::Region WindowTest::RegionIn(int height, const platform::SceneObject* object) {
  if (object == nullptr || object->rectTransform() == nullptr) return {};
  const platform::Rect r = platform::ui::ScreenRect(*object->rectTransform());
  return {static_cast<int>(r.x), height - static_cast<int>(r.y + r.height), static_cast<int>(r.x + r.width),
          height - static_cast<int>(r.y)};
}

}  // namespace window_test
