// One physics step of 1, 10 and 50 four-wheeled cars on a ground of 3200 triangles with a few
// boxes standing between the cars' circles: our bare rigid bodies with their wheel colliders;
// the game's own car template (Car_01: its drivetrain, assists, wheel models, lights and sounds,
// one frame per physics step); and the same counts of the physics library's own
// ray-cast vehicle on the same ground as the baseline. The last benchmark prints the cost per
// car of each and their ratios to the baseline.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/sim/VT_CarController.h"

namespace {

// All the cars are stepped by this length: 0.02 s is 50 steps per game second. The costs per step
// compare only while the three benchmarks share it.
constexpr float kStep = 0.02f;
constexpr int kCells = 40;          // 40 x 40 cells, two triangles each
constexpr float kGroundSize = 300;  // metres
constexpr float kSpacing = 30;      // between the cars' circles
constexpr float kMass = 1200;
constexpr float kRadius = 0.35f;
constexpr float kSuspension = 0.3f;
constexpr float kSteer = 20;    // degrees: the cars drive circles and stay on the ground
constexpr float kTorque = 150;  // per wheel, N m
// The first two rows have positive z and are the front axle. Both car builders steer the wheels
// with w < 2, so reordering the rows would steer the wrong ones.
const float kWheelSpots[4][3] = {{-0.75f, 0, 1.3f}, {0.75f, 0, 1.3f}, {-0.75f, 0, -1.3f}, {0.75f, 0, -1.3f}};

// Gentle waves that stay within 0.15 m of zero. Cars start at y 0.8, and a wheel reaches
// kSuspension + kRadius = 0.65 m down, to 0.15, so no wheel starts below the surface.
float Height(float x, float z) { return 0.15f * std::sin(x * 0.21f) * std::cos(z * 0.17f); }

struct GroundMesh {
  std::vector<platform::Vector3> vertices;
  std::vector<int> triangles;
};

// Builds a grid of shared vertices centred on the origin. 40 cells a side need 41 vertices a side,
// hence the <= in the vertex loops. A cell is 300 / 40 = 7.5 m wide and the ground spans -150 to
// 150 m.
GroundMesh MakeGroundMesh() {
  GroundMesh g;
  const float cell = kGroundSize / kCells;
  for (int i = 0; i <= kCells; ++i) {
    for (int j = 0; j <= kCells; ++j) {
      const float x = -kGroundSize / 2 + cell * static_cast<float>(i);
      const float z = -kGroundSize / 2 + cell * static_cast<float>(j);
      g.vertices.push_back({x, Height(x, z), z});
    }
  }
  for (int i = 0; i < kCells; ++i) {
    for (int j = 0; j < kCells; ++j) {
      // Vertices are stored with j running fastest, so a is the corner (i, j) and b the same j one
      // row further along x. For i = 1, j = 2: a = 43 and b = 84.
      const int a = i * (kCells + 1) + j;
      const int b = a + kCells + 1;
      // Both triangles are wound the same way, with the cross product of their edges pointing up.
      // Changing the order of one would turn its face over.
      for (int v : {a, a + 1, b, b, a + 1, b + 1}) g.triangles.push_back(v);
    }
  }
  return g;
}

// Lays the cars out on the smallest square grid that holds them, centred on the origin. For 10
// cars side is 4 and half is 45, so index 5 lands at x = -15, z = -15. For 50 cars side is 8 and
// the outermost spots lie at 105 m, which leaves room for the circles inside the 150 m edge.
platform::Vector3 CarSpot(int index, int count) {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  const float half = kSpacing * static_cast<float>(side - 1) / 2;
  return {kSpacing * static_cast<float>(index % side) - half, 0.8f, kSpacing * static_cast<float>(index / side) - half};
}

// The boxes stand in the middle of the squares between four cars' spots, clear of the circles
// (a car's circle reaches about 15 m from its spot).
std::vector<platform::Vector3> BoxSpots(int count) {
  // Spots are measured from the first car, the corner of the grid. With 10 cars that is -45, so
  // the boxes stand at -30 and 0 on both axes. There are four boxes for every car count, which
  // keeps the scenery's share constant.
  const platform::Vector3 first = CarSpot(0, count);
  std::vector<platform::Vector3> spots;
  for (const auto& cell : {std::pair{0.5f, 0.5f}, {1.5f, 0.5f}, {0.5f, 1.5f}, {1.5f, 1.5f}}) {
    spots.push_back({first.x + kSpacing * cell.first, 0.5f, first.z + kSpacing * cell.second});
  }
  return spots;
}

// Per-car cost of the last run of each benchmark, microseconds.
struct PerCar {
  // A value stays 0 until its benchmark has run for that car count.
  double bare = 0, car = 0, baseline = 0;
};
// Keyed by car count and ordered, so the summary prints its rows from few cars to many. A
// benchmark function may be called several times while the iteration count is being settled, and
// each call overwrites its entry.
std::map<int, PerCar>& Results() {
  static std::map<int, PerCar> results;
  return results;
}

void AddGround() {
  auto* ground = platform::SceneObject::Create("Ground");
  auto* mesh = ground->Attach<platform::MeshCollider>();
  GroundMesh g = MakeGroundMesh();
  mesh->vertices = std::move(g.vertices);
  mesh->triangles = std::move(g.triangles);
  mesh->Refresh();
}

void AddBoxes(int cars) {
  for (const auto& b : BoxSpots(cars)) {
    auto* box = platform::SceneObject::Create("Box");
    box->transform().set_position(b);
    box->Attach<platform::BoxCollider>();
  }
}

// Times the loop with its own clock, because the result is also needed for the summary table.
// Scene building and warm-up have to be finished before the call to stay out of the figure. 1000
// steps in 0.5 s with 10 cars give 500 us a step and 50 us per car. The max keeps the division
// valid if no step ran.
template <typename Step>
double TimeSteps(benchmark::State& state, int cars, Step&& step) {
  int64_t steps = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    step();
    ++steps;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double perCar = seconds * 1e6 / static_cast<double>(std::max<int64_t>(steps, 1)) / cars;
  state.counters["us_per_car"] = perCar;
  state.SetItemsProcessed(state.iterations() * cars);
  return perCar;
}

// Steps the physics world directly instead of running engine frames, so the figure holds the
// physics step alone. Torque and steering are set once while building and stay as they are.
void BM_WheelColliderCars(benchmark::State& state) {
  platform::Log::SetStderrLevel(platform::LogLevel::Off);
  const int cars = static_cast<int>(state.range(0));
  platform::Engine game;
  platform::SceneManager::RegisterScene("Bench", [&](platform::Scene&) {
    AddGround();
    AddBoxes(cars);
    for (int i = 0; i < cars; ++i) {
      auto* root = platform::SceneObject::Create("Car");
      root->transform().set_position(CarSpot(i, cars));
      auto* shell = root->Attach<platform::BoxCollider>();
      // The same box as the baseline's chassis, which is given there as half extents 0.85, 0.3 and
      // 2.0 and raised by the same 0.3.
      shell->size = {1.7f, 0.6f, 4.0f};
      shell->set_center({0, 0.3f, 0});
      auto* body = root->Attach<platform::Rigidbody>();
      body->set_mass(kMass);
      // Puts the centre of mass at the root, level with the wheel mounts and the underside of the
      // shell, instead of the middle of the box.
      body->set_centerOfMass({0, 0, 0});
      for (int w = 0; w < 4; ++w) {
        auto* object = platform::SceneObject::Create("Wheel", root);
        object->transform().set_localPosition({kWheelSpots[w][0], kWheelSpots[w][1], kWheelSpots[w][2]});
        auto* wheel = object->Attach<platform::WheelCollider>();
        wheel->radius = kRadius;
        wheel->suspensionDistance = kSuspension;
        wheel->mass = kMass / 15;
        wheel->suspensionSpring = {35000, 4500, 0.5f};
        wheel->forwardFriction = {0.2f, 1, 0.8f, 0.75f, 1};
        wheel->sidewaysFriction = {0.25f, 1, 0.5f, 0.75f, 1};
        wheel->motorTorque = kTorque;
        if (w < 2) wheel->steerAngle = kSteer;
      }
    }
  });
  platform::SceneManager::LoadScene("Bench");
  platform::Time::setPhysicsDeltaTime(kStep);
  auto& world = platform::PhysicsWorld::Current();
  // 100 steps are 2 s of game time, spent before the clock starts so that the drop onto the wheels
  // is not measured.
  for (int i = 0; i < 100; ++i) world.PhysicsStep(kStep);  // settled and rolling
  Results()[cars].bare = TimeSteps(state, cars, [&] { world.PhysicsStep(kStep); });
}

// The game's car template as a level places it, driving circles at about 15 km/h; one frame per
// physics step, so the per-frame wheel work (model placement, torques, brakes) and the per-step
// drivetrain and tyre model count once each.
void BM_CarTemplateCars(benchmark::State& state) {
  platform::Log::SetStderrLevel(platform::LogLevel::Off);
  const int count = static_cast<int>(state.range(0));
  platform::Engine game;
  std::vector<vehicle::VT_CarController*> cars;
  platform::SceneManager::RegisterScene("BenchCars", [&](platform::Scene&) {
    AddGround();
    AddBoxes(count);
    auto* tmpl = platform::ResourceStore::Load<platform::Template>("cars/Car_01");
    // Leaves the list of cars empty; the count check after LoadScene turns that into a skipped
    // benchmark.
    if (tmpl == nullptr) return;
    for (int i = 0; i < count; ++i) {
      platform::SceneObject* car = platform::Instantiate(*tmpl, CarSpot(i, count), platform::Quaternion::identity());
      cars.push_back(car->FindComponent<vehicle::VT_CarController>());
    }
  });
  platform::SceneManager::LoadScene("BenchCars");
  platform::Time::setPhysicsDeltaTime(kStep);
  // A frame as long as the physics step keeps the two in pace. With another length a frame could
  // hold no step or several, and the cost per frame would mean something else.
  platform::Time::setFrameLength(kStep);
  if (static_cast<int>(cars.size()) != count) {
    state.SkipWithError("no car template");
    return;
  }
  game.RunFrames(2);
  for (auto* car : cars) {
    car->EngineStarted = true;
    car->ChangeEngine(true);
  }
  // Holds the speed by switching the gas: 0.6 below 15, nothing from 15 up. It depends on the
  // current speed, so it has to run before every frame, and its small cost is part of the measured
  // time.
  auto drive = [&] {
    for (auto* car : cars) {
      car->steerInput = 0.5f;
      car->gasInput = car->speed < 15 ? 0.6f : 0.0f;
    }
  };
  for (int i = 0; i < 200; ++i) {  // settled and rolling
    drive();
    game.Frame();
  }
  Results()[count].car = TimeSteps(state, count, [&] {
    drive();
    game.Frame();
  });
}

void BM_RaycastVehicles(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  // The world keeps plain pointers to these four objects. They are declared before it so that they
  // are destroyed after it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  world.getSolverInfo().m_numIterations = 10;

  GroundMesh g = MakeGroundMesh();
  // 32-bit indices and vertices of three components.
  btTriangleMesh triangles(true, false);
  for (size_t i = 0; i + 2 < g.triangles.size(); i += 3) {
    auto at = [&](size_t k) {
      const platform::Vector3& v = g.vertices[static_cast<size_t>(g.triangles[i + k])];
      return btVector3(v.x, v.y, v.z);
    };
    triangles.addTriangle(at(0), at(1), at(2));
  }
  // The shape refers to the triangle mesh without copying it, so triangles has to outlive the
  // shape.
  btBvhTriangleMeshShape groundShape(&triangles, true);
  // Static rigid bodies: the vehicle's ray caster only counts hits on rigid bodies.
  btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
  world.addRigidBody(&ground);
  btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
  std::vector<std::unique_ptr<btRigidBody>> boxes;
  for (const auto& b : BoxSpots(cars)) {
    auto box = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &boxShape));
    // No motion state was given to the body, so its place is set directly, before it joins the
    // world.
    box->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(b.x, b.y, b.z)));
    world.addRigidBody(box.get());
    // The world holds the raw pointer. Moving the unique_ptr leaves the body at its address, so
    // that pointer stays valid.
    boxes.push_back(std::move(box));
  }

  btBoxShape chassisShape(btVector3(0.85f, 0.3f, 2.0f));
  btCompoundShape chassisCompound;
  // A Bullet body's origin is its centre of mass. The compound lifts the box 0.3 m above it, which
  // matches the bare car's low centre of mass.
  chassisCompound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)), &chassisShape);
  btVector3 inertia;
  chassisCompound.calculateLocalInertia(kMass, inertia);
  btDefaultVehicleRaycaster raycaster(&world);
  btRaycastVehicle::btVehicleTuning tuning;
  // The same spring and damper per wheel (the vehicle scales them by the chassis mass).
  tuning.m_suspensionStiffness = 35000 / kMass;
  // Bullet damps extension and compression separately; both get 4500 / 1200 = 3.75.
  tuning.m_suspensionDamping = 4500 / kMass;
  tuning.m_suspensionCompression = 4500 / kMass;
  tuning.m_frictionSlip = 1;
  // This field is in centimetres: 0.3 m becomes 30.
  tuning.m_maxSuspensionTravelCm = kSuspension * 100;
  // Members are destroyed in reverse order: the vehicle before the body it points to, and the body
  // before its motion state. Keep this order.
  struct Car {
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btRaycastVehicle> vehicle;
  };
  std::vector<Car> fleet;
  for (int i = 0; i < cars; ++i) {
    Car car;
    const platform::Vector3 p = CarSpot(i, cars);
    car.motion =
        std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    car.body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(kMass, car.motion.get(), &chassisCompound, inertia));
    // A sleeping body would be left out of the step and make the baseline look cheaper.
    car.body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(car.body.get());
    car.vehicle = std::make_unique<btRaycastVehicle>(tuning, car.body.get(), &raycaster);
    // Axis indices for right, up and forward: x, y and z.
    car.vehicle->setCoordinateSystem(0, 1, 2);
    for (int w = 0; w < 4; ++w) {
      const btVector3 at(kWheelSpots[w][0], kWheelSpots[w][1], kWheelSpots[w][2]);
      car.vehicle->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), kSuspension, kRadius, tuning, w < 2);
    }
    for (int w = 0; w < 4; ++w) {
      // The vehicle takes a force at the tyre, not a torque: 150 / 0.35 is about 429 N per wheel.
      car.vehicle->applyEngineForce(kTorque / kRadius, w);
      if (w < 2) car.vehicle->setSteeringValue(kSteer * 3.14159265f / 180, w);
    }
    // As an action the vehicle is updated inside each stepSimulation; without this its wheels
    // would do nothing.
    world.addAction(car.vehicle.get());
    fleet.push_back(std::move(car));
  }
  // Zero sub-steps makes Bullet advance by exactly the time passed, in one step, without its
  // accumulator.
  for (int i = 0; i < 100; ++i) world.stepSimulation(kStep, 0, kStep);  // settled and rolling
  Results()[cars].baseline = TimeSteps(state, cars, [&] { world.stepSimulation(kStep, 0, kStep); });
  // The bodies and vehicles are destroyed before the world, which was declared earlier, so they
  // are taken out of it first.
  for (Car& car : fleet) {
    world.removeAction(car.vehicle.get());
    world.removeRigidBody(car.body.get());
  }
  for (auto& box : boxes) world.removeRigidBody(box.get());
  world.removeRigidBody(&ground);
}

void BM_PerCarSummary(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Results().size());
  // Keeps the table to one printing even if the function is called again.
  static bool printed = false;
  if (printed) return;
  printed = true;
  std::printf("\n%6s %14s %14s %16s %11s %11s\n", "cars", "bare us/car", "car us/car", "baseline us/car",
              "bare ratio", "car ratio");
  for (const auto& [cars, r] : Results()) {
    // Without a baseline figure the divisor is 1, so the ratio columns then repeat the plain
    // microseconds.
    const double base = r.baseline > 0 ? r.baseline : 1;
    std::printf("%6d %14.2f %14.2f %16.2f %11.2f %11.2f\n", cars, r.bare, r.car, r.baseline, r.bare / base,
                r.car / base);
  }
  std::printf("\n");
}

// The three share their arguments so that their results meet in the same rows. The summary is
// registered last because it reads what the others stored.
BENCHMARK(BM_WheelColliderCars)->Arg(1)->Arg(10)->Arg(50);
BENCHMARK(BM_CarTemplateCars)->Arg(1)->Arg(10)->Arg(50);
BENCHMARK(BM_RaycastVehicles)->Arg(1)->Arg(10)->Arg(50);
BENCHMARK(BM_PerCarSummary)->Iterations(1);

}  // namespace
