// User-interface costs: a tree of 2 000 widgets hit-tested every frame, laid out in full (/1: a
// frame where something in it changed) or not (/0: nothing did).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/EventSystem.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Selectables.h"

namespace {

// 40 rows in a column, 49 buttons with an image each per row: 2 000 widgets with the groups.
void BuildTree(int rows, int perRow) {
  using namespace platform;
  auto* canvas = SceneObject::Create("Canvas", nullptr, true);
  canvas->Attach<ui::Canvas>();
  auto* column = SceneObject::Create("Column", canvas, true);
  column->Attach<ui::ColumnLayout>()->spacing = 2;
  column->Attach<ui::FitToContent>()->verticalFit = ui::FitToContent::FitMode::PreferredSize;
  for (int r = 0; r < rows; ++r) {
    auto* row = SceneObject::Create("Row", column, true);
    auto* group = row->Attach<ui::RowLayout>();
    group->spacing = 1;
    group->padding = {2, 2, 1, 1};
    row->Attach<ui::FitToContent>()->horizontalFit = ui::FitToContent::FitMode::PreferredSize;
    for (int i = 0; i < perRow; ++i) {
      auto* item = SceneObject::Create("Item", row, true);
      item->rectTransform()->set_sizeOffset({30, 20});
      item->Attach<ui::Image>();
      item->Attach<ui::Button>();
    }
  }
}

void BM_LayoutAndHitTestFrame(benchmark::State& state) {
  platform::Log::SetStderrLevel(platform::LogLevel::Off);
  platform::Application::SetScreenSize(1920, 1080);
  platform::Engine game;
  platform::SceneManager::RegisterScene("Bench", [](platform::Scene&) { BuildTree(40, 49); });
  platform::SceneManager::LoadScene("Bench");
  game.Frame();
  auto& events = platform::EventSystem::Get();
  float x = 0;
  const bool changed = state.range(0) != 0;
  auto* canvas = platform::SceneObject::Find("Canvas");
  for (auto _ : state) {
    // A frame where something in the canvas changed is laid out in full; else not at all.
    if (changed) canvas->MarkLayoutChanged();
    platform::ui::CanvasSystem::Get().UpdateCanvases();
    x = x > 1900 ? 0 : x + 37;
    benchmark::DoNotOptimize(events.Raycast({x, 540}));
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_LayoutAndHitTestFrame)->Arg(1)->Arg(0);

}  // namespace
