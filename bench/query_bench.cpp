// Physics queries in a town-sized world (a ground, 120 static blocks and kerbs, 60 trigger zones
// and 30 car bodies on their own layer): an AI car's six obstacle rays cast one by one and as one
// bundle with the obstacle layer's mask, and a wheel's seven-ray bundle; the bundles also through
// a cache kept from one cast to the next, as the game's casters keep one.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr int kCarLayer = 10;

platform::BoxCollider* Box(const platform::Vector3& at, const platform::Vector3& size, bool trigger = false) {
  auto* o = platform::SceneObject::Create("Box");
  o->transform().set_position(at);
  auto* box = o->Attach<platform::BoxCollider>();
  box->size = size;
  box->set_isTrigger(trigger);
  box->Refresh();
  return box;
}

void BuildTown() {
  Box({0, -0.5f, 0}, {300, 1, 240});
  for (int i = 0; i < 120; ++i) {
    const float x = -135.0f + static_cast<float>(i % 12) * 24.0f;
    const float z = -105.0f + static_cast<float>(i / 12) * 24.0f;
    Box({x, 4, z}, i % 2 == 0 ? platform::Vector3(14, 8, 14) : platform::Vector3(16, 0.2f, 1));
  }
  for (int i = 0; i < 60; ++i) {
    Box({-120.0f + static_cast<float>(i % 10) * 24.0f, 1.25f, -100.0f + static_cast<float>(i / 10) * 40.0f},
        {3.4f, 2.5f, 10}, true);
  }
  for (int i = 0; i < 30; ++i) {
    auto* car = platform::SceneObject::Create("Car");
    car->set_layer(kCarLayer);
    car->transform().set_position({-110.0f + static_cast<float>(i % 10) * 24.0f, 0.8f, -90.0f + static_cast<float>(i / 10) * 60.0f});
    car->Attach<platform::Rigidbody>()->set_isKinematic(true);
    auto* box = car->Attach<platform::BoxCollider>();
    box->size = {1.8f, 1.4f, 4.2f};
    box->Refresh();
  }
}

struct Town {
  platform::Engine engine;
  Town() {
    platform::Log::SetStderrLevel(platform::LogLevel::Off);
    platform::Time::setPhysicsDeltaTime(0.02f);
    BuildTown();
    engine.RunFrames(3);  // the static proxies settle in the broadphase
  }
};

// The six obstacle rays of a car between the blocks (wide 25 degrees, tight 7, sides 90).
void ObstacleRays(platform::PhysicsWorld::Ray out[6], float heading) {
  constexpr float kAngles[] = {25, -25, 7, -7, 90, -90};
  constexpr float kLengths[] = {20, 20, 25, 25, 6, 6};
  for (int i = 0; i < 6; ++i) {
    const float a = (heading + kAngles[i]) * 3.14159265f / 180.0f;
    out[i] = {{-98, 0.6f, -78}, {std::sin(a), 0, std::cos(a)}, kLengths[i]};
  }
}

platform::QueryFilter ObstacleFilter() {
  platform::QueryFilter filter;
  filter.layerMask = 1 << kCarLayer;
  filter.includeTriggers = false;
  return filter;
}

// Casts the six rays of a car turning on the spot with `cast` (returns how many hit).
template <typename Cast>
void ObstacleBench(benchmark::State& state, Cast&& cast) {
  Town town;
  auto& world = platform::PhysicsWorld::Current();
  const platform::QueryFilter filter = ObstacleFilter();
  float heading = 0;
  int hits = 0;
  for (auto _ : state) {
    platform::PhysicsWorld::Ray rays[6];
    ObstacleRays(rays, heading);
    hits += cast(world, rays, filter);
    heading = std::fmod(heading + 7.0f, 360.0f);
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * 6);
}

void BM_ObstacleRaysOneByOne(benchmark::State& state) {
  ObstacleBench(state, [](platform::PhysicsWorld& world, const platform::PhysicsWorld::Ray* rays,
                          const platform::QueryFilter& filter) {
    int hits = 0;
    for (int i = 0; i < 6; ++i) {
      platform::RayHit hit;
      hits += world.Raycast(rays[i].origin, rays[i].direction, &hit, rays[i].maxDistance, filter) ? 1 : 0;
    }
    return hits;
  });
}

void BM_ObstacleRaysBundle(benchmark::State& state) {
  ObstacleBench(state, [](platform::PhysicsWorld& world, const platform::PhysicsWorld::Ray* rays,
                          const platform::QueryFilter& filter) {
    platform::RayHit found[6];
    bool any[6];
    return world.RaycastEach(rays, 6, found, any, filter);
  });
}

void BM_ObstacleRaysKept(benchmark::State& state) {
  platform::PhysicsWorld::GatherCache cache;
  ObstacleBench(state, [&cache](platform::PhysicsWorld& world, const platform::PhysicsWorld::Ray* rays,
                                const platform::QueryFilter& filter) {
    platform::RayHit found[6];
    bool any[6];
    return world.RaycastEach(rays, 6, found, any, filter, &cache);
  });
}

// A wheel's fan of seven rays down through the wheel onto the ground (solids only), rolling along
// a street, through `cache` where there is one.
void WheelBench(benchmark::State& state, platform::PhysicsWorld::GatherCache* cache) {
  Town town;
  auto& world = platform::PhysicsWorld::Current();
  platform::QueryFilter filter;
  filter.includeTriggers = false;
  constexpr float kFan[] = {0, 0.4f, -0.4f, 0.7f, -0.7f, 0.92f, -0.92f};
  int hits = 0;
  float z = -78;
  for (auto _ : state) {
    platform::PhysicsWorld::Ray rays[7];
    for (int i = 0; i < 7; ++i) {
      const float x = kFan[i] * 0.35f;
      const float half = std::sqrt(0.35f * 0.35f - x * x);
      rays[i] = {{-98, 0.35f + half, z + x}, {0, -1, 0}, 2 * half + 0.2f};
    }
    platform::RayHit found[7];
    bool any[7];
    hits += world.RaycastEach(rays, 7, found, any, filter, cache);
    z = z > 60 ? -78 : z + 0.3f;
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * 7);
}

BENCHMARK(BM_ObstacleRaysOneByOne);
void BM_WheelRayBundle(benchmark::State& state) { WheelBench(state, nullptr); }

void BM_WheelRayBundleKept(benchmark::State& state) {
  platform::PhysicsWorld::GatherCache cache;
  WheelBench(state, &cache);
}

BENCHMARK(BM_ObstacleRaysBundle);
BENCHMARK(BM_ObstacleRaysKept);
BENCHMARK(BM_WheelRayBundle);
BENCHMARK(BM_WheelRayBundleKept);

}  // namespace
