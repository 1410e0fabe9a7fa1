// Drawing costs: frames per second of the garage, a parking level and a city level in a 1280x720 window,
// with the game running. Needs a display; on CI machines and here that is Xvfb with Mesa's
// software renderer:
//   tests/window/run-window-test.sh build/bench/game_bench --benchmark_filter=Render
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "level/controller/LevelController.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/window/Renderer.h"
#include "platform/window/Window.h"
#include "tools/level-runner/LevelRunner.h"
#include "vehicle/garage/GarageController.h"

namespace {

// A game in a window on a private data folder, removed afterwards.
class WindowedGame {
 public:
  WindowedGame() {
    folder_ = std::filesystem::temp_directory_path() / ("render-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    platform::Application::SetPersistentDataPath(folder_.string());
    platform::Log::SetStderrLevel(platform::LogLevel::Error);
    platform::window::WindowOptions options;
    options.vsync = false;
    window_ = std::make_unique<platform::window::Window>();
    if (!window_->Open(options, error_)) window_.reset();
    game_ = std::make_unique<platform::Engine>();
  }
  ~WindowedGame() {
    game_.reset();
    window_.reset();
    platform::Application::Reset();
    std::filesystem::remove_all(folder_);
  }
  bool ready(benchmark::State& state) const {
    if (window_ == nullptr) state.SkipWithError(("no window: " + error_).c_str());
    return window_ != nullptr;
  }
  platform::Engine& game() { return *game_; }
  // One frame of the game, drawn and shown.
  void Frame() {
    window_->PumpEvents();
    game_->Frame();
    window_->Render();
    window_->Present();
  }
  // Keeps the draw calls and triangles of the frame just drawn. Taken before the timed frames, as
  // the level plays on while they run: counted after them, they would depend on how many ran.
  void KeepCounts() { counts_ = window_->renderer().stats(); }
  void Report(benchmark::State& state) const {
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = counts_.drawCalls;
    state.counters["triangles"] = counts_.triangles;
  }

 private:
  std::filesystem::path folder_;
  std::string error_;
  std::unique_ptr<platform::window::Window> window_;
  std::unique_ptr<platform::Engine> game_;
  platform::window::RenderStats counts_;
};

void BM_RenderGarage(benchmark::State& state) {
  WindowedGame run;
  if (!run.ready(state)) return;
  platform::SceneManager::LoadScene("1_MainScene");
  run.game().RunFor(3);
  platform::SceneManager::LoadScene("2_GarageScene", platform::LoadSceneMode::Additive);
  for (int i = 0; i < 5; ++i) run.Frame();
  if (auto* garage = vehicle::GarageController::Instance.get()) garage->LoadCar(2);
  for (int i = 0; i < 5; ++i) run.Frame();
  run.KeepCounts();
  for (auto _ : state) run.Frame();
  run.Report(state);
}
BENCHMARK(BM_RenderGarage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// Frames of a level in play, opened as the game opens it; `quality` (0 to 3) picks the graphics
// quality, -1 keeps the one the first start picked for the machine.
void RenderLevel(benchmark::State& state, core::LEVEL_MODE mode, int level, int quality = -1) {
  WindowedGame run;
  if (!run.ready(state)) return;
  tools::level_runner::LevelSession session;
  std::string error;
  if (!session.Open(mode, level, error)) {
    state.SkipWithError(("no level: " + error).c_str());
    return;
  }
  run.game().RunFor(2);
  // On to the end of the preview: the frames timed are the level in play, with its HUD.
  for (int i = 0; i < 100 && session.level() != nullptr && !session.level()->isStart; ++i) run.game().RunFor(0.1);
  if (quality >= 0) platform::Application::SetQualityLevel(quality);
  for (int i = 0; i < 5; ++i) run.Frame();
  run.KeepCounts();
  for (auto _ : state) run.Frame();
  run.Report(state);
}

void BM_RenderParkingLevel(benchmark::State& state) { RenderLevel(state, core::LEVEL_MODE::PLAZA, 1); }
BENCHMARK(BM_RenderParkingLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The first city level: the town, its traffic, lights and pedestrians around the player's car.
void BM_RenderCityLevel(benchmark::State& state) { RenderLevel(state, core::LEVEL_MODE::CITY, 1); }
BENCHMARK(BM_RenderCityLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The same city level at each graphics quality: lower levels draw less far and drop particles.
void BM_RenderCityLevelQuality(benchmark::State& state) {
  RenderLevel(state, core::LEVEL_MODE::CITY, 1, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_RenderCityLevelQuality)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace
