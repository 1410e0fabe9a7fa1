// The minimap's work in a frame over the city: the HUD map's view composed (every shown icon placed,
// the route turned into map points), with the car driving along so that the route is searched
// again along the lane graph every few metres; and one route search across the city alone.
#include <benchmark/benchmark.h>

#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/minimap/Minimap.h"
#include "platform/traffic/Traffic.h"
#include "platform/ui/Canvas.h"

namespace {

using platform::Vector3;
using platform::minimap::MinimapRoute;

struct CityMap {
  platform::minimap::MinimapRenderer* renderer = nullptr;
  platform::SceneObject* car = nullptr;
  MinimapRoute* route = nullptr;
};

// The city scene with a 330-unit HUD map on a camera carried by a car, 40 marked places and a
// route from the car to the far corner.
CityMap BuildCityMap() {
  CityMap m;
  platform::SceneManager::LoadScene("3_CityScene");
  auto* canvas = platform::SceneObject::Create("Canvas", nullptr, true);
  canvas->Attach<platform::ui::Canvas>();
  auto* view = platform::SceneObject::Create("Map", canvas, true);
  view->rectTransform()->set_sizeOffset({330, 330});
  m.renderer = view->Attach<platform::minimap::MinimapRenderer>();
  m.car = platform::SceneObject::Create("Car");
  m.car->transform().set_position({-118, 0, -88});
  auto* camera = platform::SceneObject::Create("MapCamera", m.car)->Attach<platform::minimap::MinimapCamera>();
  m.renderer->Show(camera);
  for (int i = 0; i < 40; ++i) {
    auto* place = platform::SceneObject::Create("Place");
    place->transform().set_position({-120.0f + 6.0f * static_cast<float>(i), 0, (i % 2 == 0 ? -30.0f : 30.0f)});
    place->Attach<platform::minimap::MinimapItem>()->sprite = "map_pin";
  }
  auto* goal = platform::SceneObject::Create("Goal");
  goal->transform().set_position({118, 0, 88});
  m.route = platform::SceneObject::Create("Route")->Attach<MinimapRoute>();
  m.route->SetStart(&m.car->transform());
  m.route->SetDestination(&goal->transform());
  return m;
}

// One frame's view while the car drives east at 15 m/s (a 60 Hz frame moves it 0.25 m).
void BM_MinimapComposeWhileDriving(benchmark::State& state) {
  platform::Log::SetStderrLevel(platform::LogLevel::Off);
  platform::Engine engine;
  CityMap m = BuildCityMap();
  size_t icons = 0;
  int frames = 0;
  for (auto _ : state) {
    Vector3 p = m.car->transform().position();
    p.x = p.x > 118 ? -118 : p.x + 0.25f;
    m.car->transform().set_position(p);
    const auto view = m.renderer->Compose();
    icons = view.icons.size();
    benchmark::DoNotOptimize(view.routes.data());
    ++frames;
  }
  state.counters["icons_shown"] = static_cast<double>(icons);
  state.counters["searches_per_100_frames"] = 100.0 * m.route->searches() / std::max(frames, 1);
}
BENCHMARK(BM_MinimapComposeWhileDriving)->Unit(benchmark::kMicrosecond);

// The route from one corner of the city to the other along the lanes.
void BM_MinimapRouteAcrossTheCity(benchmark::State& state) {
  platform::Log::SetStderrLevel(platform::LogLevel::Off);
  platform::Engine engine;
  platform::SceneManager::LoadScene("3_CityScene");
  const auto* roads = platform::SceneObject::FindFirst<platform::traffic::TrafficManager>(true);
  if (roads == nullptr) return state.SkipWithError("no lane graph");
  size_t points = 0;
  for (auto _ : state) {
    const auto path = platform::minimap::PathAlongLanes(roads->lanes, {-118, 0, -88}, {118, 0, 88});
    points = path.size();
    benchmark::DoNotOptimize(path.data());
  }
  state.counters["route_points"] = static_cast<double>(points);
  state.counters["lanes"] = static_cast<double>(roads->lanes.size());
}
BENCHMARK(BM_MinimapRouteAcrossTheCity)->Unit(benchmark::kMicrosecond);

}  // namespace
