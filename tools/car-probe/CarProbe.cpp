#include "tools/car-probe/CarProbe.h"

#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>

#include "platform/content/Content.h"
#include "platform/core/Time.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"
#include "vehicle/sim/CarSeams.h"
#include "vehicle/sim/VT_CarController.h"
#include "vehicle/sim/VT_CarSettings.h"

namespace tools {

namespace car_probe {

namespace {

using platform::Quaternion;
using platform::SceneObject;
using platform::Vector3;
using vehicle::VT_CarController;

constexpr float kRest = 0.01f;  // km/h: the speed the gear rules wait for

// What the car reports to the level (the probe's grounds have no cones, traps or targets).
struct Recorder : platform::Component, vehicle::ICarLevelReports {
  int crashes = 0;
  float damage = 0;
  void CrashCarLoseScore(VT_CarController&) override {}
  void CrashCar(VT_CarController&) override { ++crashes; }
  void LoseByCrash() override {}
  void CrashTarget() override {}
  void DecreaseCarDuration(float d) override { damage += d; }
};

// The first hit the car felt.
struct HitSensor : platform::Component {
  bool hit = false;
  float impact = 0;  // km/h
  void OnCollisionBegin(const platform::Collision& c) override {
    if (hit || c.object == nullptr) return;
    hit = true;
    impact = c.relativeVelocity.length() * 3.6f;
  }
};

// A measurement rounded to `step` (null when there is none).
Json Number(float v, double step = 0.001) {
  if (!std::isfinite(v)) return nullptr;
  const double rounded = std::round(static_cast<double>(v) / step) * step;
  return std::stod(std::to_string(rounded));
}

// A static box: `size` at `position`, turned by `rotation`.
SceneObject* Box(const std::string& name, const Vector3& position, const Vector3& size,
                 const Quaternion& rotation = Quaternion::identity()) {
  auto* object = SceneObject::Create(name);
  object->transform().set_position(position);
  object->transform().set_rotation(rotation);
  auto* box = object->Attach<platform::BoxCollider>();
  box->size = size;
  box->Refresh();
  return object;
}

bool GoodCarName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
  });
}

class Probe {
 public:
  Probe(platform::Engine& engine, const Request& request) : engine_(engine), request_(request) {}
  // Everything the run placed goes with it, so runs in one engine do not meet.
  ~Probe() {
    for (auto& object : made_) {
      if (object) platform::DestroyNow(object.get());
    }
  }
  SceneObject* Keep(SceneObject* object) {
    made_.emplace_back(object);
    return object;
  }

  // Places the car at the origin of a ground of `grade`, with `hold` applied from the first
  // frame; runs its start-up and starts its engine. False when the template is missing.
  bool Place(float grade, const std::function<void(VT_CarController&)>& hold, float settle) {
    vehicle::VT_CarSettings::ResetInstance();
    auto* tmpl = platform::ResourceStore::Load<platform::Template>("cars/" + request_.car);
    if (tmpl == nullptr) return false;
    auto* level = Keep(SceneObject::Create("ProbeLevel"));
    recorder_ = level->Attach<Recorder>();
    core::flow::Register<vehicle::ICarLevelReports>(*recorder_, *recorder_);
    const Quaternion q = Slope(grade);
    SceneObject* object = Keep(platform::Instantiate(*tmpl, q * Vector3(0, 0.05f, 0), q));
    car_ = object->FindComponent<VT_CarController>();
    if (car_ == nullptr) return false;
    sensor_ = object->Attach<HitSensor>();
    uphill_ = q * Vector3::forward();
    if (hold) hold(*car_);
    engine_.Frame();  // the car's start-up
    car_->EngineStarted = true;
    car_->ChangeEngine(true);
    Run(settle, hold);
    start_ = car_->transform().position();
    return true;
  }

  // Runs frames until `done` or `seconds` of game time; `drive` sets the inputs before every
  // frame. Returns the game time spent.
  float Run(float seconds, const std::function<void(VT_CarController&)>& drive,
            const std::function<bool(VT_CarController&)>& done = {}) {
    const float begin = platform::Time::time();
    while (platform::Time::time() - begin < seconds - 1e-4f) {
      if (drive) drive(*car_);
      engine_.Frame();
      if (done && done(*car_)) break;
    }
    return platform::Time::time() - begin;
  }

  // Picks drive as the gear selector does.
  void SelectDrive() { car_->StartChangingGear(0); }

  // Gas held to keep `target` km/h, as a steady foot would (brakes when well above it).
  void Cruise(VT_CarController& c, float target) {
    const float error = target - c.speed;
    cruiseHold_ = std::clamp(cruiseHold_ + error * 0.4f * platform::Time::deltaTime(), 0.0f, 1.0f);
    c.handbrakeInput = 0;
    c.gasInput = platform::Scalar::Clamp01(error * 0.3f + cruiseHold_);
    c.brakeInput = error < -4 ? 0.3f : 0.0f;
  }

  static constexpr float kDashboard = 2.5f / 1.4285715f;  // the dashboard's figure per km/h
  static float Dashboard(const VT_CarController& c) { return c.speed * kDashboard; }
  float Along() const { return Vector3::Dot(car_->transform().position() - start_, uphill_); }

  Json Launch() {
    if (!Place(0, {}, 1.5f)) return nullptr;
    SelectDrive();
    const float marks[] = {20, 50, 100};
    float dash[3] = {NAN, NAN, NAN};
    float truth[3] = {NAN, NAN, NAN};
    const float begin = platform::Time::time();
    float top = 0;
    float peakSlip = 0;
    float tractionFrom = NAN;
    Run(40, [&](VT_CarController& c) {
      c.gasInput = 1;
      const float t = platform::Time::time() - begin;
      for (int i = 0; i < 3; ++i) {
        if (std::isnan(dash[i]) && Dashboard(c) >= marks[i]) dash[i] = t;
        if (std::isnan(truth[i]) && c.speed >= marks[i]) truth[i] = t;
      }
      top = std::max(top, c.speed);
      // The drive slip, and whether traction control had slip to cut (it acts from 100 rpm).
      for (const auto* w : {&c.FLCollider, &c.FRCollider, &c.RLCollider, &c.RRCollider}) {
        platform::WheelCollider* wheel = *w ? (*w)->wheelCollider() : nullptr;
        platform::WheelContact hit;
        if (wheel == nullptr || !wheel->ReadGroundContact(&hit)) continue;
        peakSlip = std::max(peakSlip, hit.forwardSlip);
        if (c.TCS && hit.forwardSlip > 0.25f && std::fabs(wheel->rpm()) >= 100 && std::isnan(tractionFrom)) {
          tractionFrom = c.speed;
        }
      }
    });
    Json out;
    out["dashboard"] = {{"to20", Number(dash[0], 0.01)}, {"to50", Number(dash[1], 0.01)},
                        {"to100", Number(dash[2], 0.01)}};
    out["speed"] = {{"to20", Number(truth[0], 0.01)}, {"to50", Number(truth[1], 0.01)},
                    {"to100", Number(truth[2], 0.01)}};
    out["topSpeed"] = Number(top, 0.1);
    out["peakDriveSlip"] = Number(peakSlip, 0.001);
    // The speed at which traction control first had wheelspin to cut (null: never).
    out["tractionControlFrom"] = Number(tractionFrom, 0.1);
    out["maxspeed"] = Number(car_->maxspeed, 0.1);
    return out;
  }

  // Full gas up to `from`, then the brake or the handbrake alone until the car rests.
  Json Stop(bool handbrake) {
    if (!Place(0, {}, 1.5f)) return nullptr;
    SelectDrive();
    const float from = request_.from;
    const float reached = Run(60, [](VT_CarController& c) { c.gasInput = 1; },
                              [from](VT_CarController& c) { return c.speed >= from; });
    if (car_->speed < from) return Json{{"error", "the car never reached the speed"}, {"after", Number(reached)}};
    const float startSpeed = car_->speed;
    const Vector3 at = car_->transform().position();
    float stopDistance = NAN, stopTime = NAN, restTime = NAN;
    const float begin = platform::Time::time();
    Run(30,
        [&](VT_CarController& c) {
          c.gasInput = 0;
          c.brakeInput = handbrake ? 0.0f : 1.0f;
          c.handbrakeInput = handbrake ? 1.0f : 0.0f;
        },
        [&](VT_CarController& c) {
          if (std::isnan(stopTime) && c.speed < 1) {
            stopTime = platform::Time::time() - begin;
            stopDistance = (c.transform().position() - at).length();
          }
          if (c.speed < kRest) restTime = platform::Time::time() - begin;
          return !std::isnan(restTime);
        });
    Json out;
    out["from"] = Number(startSpeed, 0.01);
    out["stopDistance"] = Number(stopDistance, 0.01);
    out["stopTime"] = Number(stopTime, 0.01);
    out["restTime"] = Number(restTime, 0.01);
    out["restDistance"] = Number((car_->transform().position() - at).length(), 0.01);
    return out;
  }

  // From rest on the slope (held by the brake while placed), drive picked and full gas for
  // `seconds`: how far it went up (or back), and its slowest and fastest speed over the last
  // `window` seconds.
  struct Climb {
    float climbed = 0, rolledBack = 0, speed = 0, windowMin = 1e9f, windowMax = 0;
  };
  std::optional<Climb> ClimbFromRest(float seconds, float window) {
    if (!Place(request_.grade, [](VT_CarController& c) { c.brakeInput = 1; }, 1.5f)) return std::nullopt;
    car_->brakeInput = 0;
    SelectDrive();
    Climb climb;
    float lowest = 0;
    const float begin = platform::Time::time();
    Run(seconds, [&](VT_CarController& c) {
      c.gasInput = 1;
      c.brakeInput = 0;
      lowest = std::min(lowest, Along());
      if (platform::Time::time() - begin >= seconds - window) {
        climb.windowMin = std::min(climb.windowMin, c.speed);
        climb.windowMax = std::max(climb.windowMax, c.speed);
      }
    });
    climb.climbed = Along();
    climb.rolledBack = -lowest;
    climb.speed = car_->speed;
    return climb;
  }

  // Full gas for 10 s from rest on the slope.
  Json Hill() {
    const auto climb = ClimbFromRest(10, 0);
    if (!climb) return nullptr;
    Json out;
    out["grade"] = Number(request_.grade, 0.1);
    out["climbed"] = Number(climb->climbed, 0.01);
    out["rolledBack"] = Number(climb->rolledBack, 0.01);
    out["speed"] = Number(climb->speed, 0.01);
    return out;
  }

  // A car-park ramp from rest: whether the car pulls away without rolling back, and the speed
  // it settles at with full gas (over the last 3 s of 15).
  Json Ramp() {
    const auto climb = ClimbFromRest(15, 3);
    if (!climb) return nullptr;
    const float steady = 0.5f * (climb->windowMin + climb->windowMax);
    Json out;
    out["grade"] = Number(request_.grade, 0.1);
    out["pulledAway"] = climb->rolledBack < 0.1f && climb->climbed > 1;
    out["rolledBack"] = Number(climb->rolledBack, 0.01);
    out["climbed"] = Number(climb->climbed, 0.01);
    out["steadySpeed"] = Number(steady, 0.01);
    out["steadyDashboard"] = Number(steady * kDashboard, 0.1);
    // How much the speed still changed over those 3 s (km/h): small when it holds a steady speed.
    out["speedSpread"] = Number(climb->windowMax - climb->windowMin, 0.01);
    return out;
  }

  // Placed on the slope with the brake or the handbrake applied from the first frame.
  Json Hold() {
    const bool handbrake = request_.with == "handbrake";
    auto hold = [handbrake](VT_CarController& c) {
      c.gasInput = 0;
      c.brakeInput = handbrake ? 0.0f : 1.0f;
      c.handbrakeInput = handbrake ? 1.0f : 0.0f;
    };
    if (!Place(request_.grade, hold, 0)) return nullptr;
    const float begin = platform::Time::time();
    float restTime = NAN;
    float atTwo = NAN;
    Run(3, [&](VT_CarController& c) {
      hold(c);
      const float t = platform::Time::time() - begin;
      if (c.speed >= kRest) {
        restTime = NAN;
      } else if (std::isnan(restTime)) {
        restTime = t;
      }
      if (std::isnan(atTwo) && t >= 2) atTwo = Along();
    });
    Json out;
    out["grade"] = Number(request_.grade, 0.1);
    out["with"] = request_.with;
    out["speedAfter3s"] = Number(car_->speed, 0.0001);
    out["restTime"] = Number(restTime, 0.01);
    out["creptAfter2s"] = Number(Along() - atTwo, 0.0001);
    return out;
  }

  // A kerb across the road 20 m ahead (a raised platform); cruise at `speed` over it.
  Json Kerb() {
    const float face = 20;
    if (!Place(0, {}, 1.5f)) return nullptr;
    Keep(Box("Kerb", {0, request_.height / 2, face + 15}, {30, request_.height, 30}));
    SelectDrive();
    const float target = request_.speed;
    const float front = car_->FLCollider ? car_->FLCollider->transform().localPosition().z : 1.3f;
    const float rear = car_->RLCollider ? car_->RLCollider->transform().localPosition().z : -1.3f;
    auto z = [&] { return car_->transform().position().z; };
    Run(30, [&](VT_CarController& c) { Cruise(c, target); },
        [&](VT_CarController&) { return z() + front >= face - 1.5f; });
    const float approach = car_->speed;
    const float height = car_->transform().position().y;
    float lowest = approach;
    float peakLift = 0;
    float previousVy = car_->rigid->velocity().y;
    const float spent = Run(
        8,
        [&](VT_CarController& c) {
          Cruise(c, target);
          lowest = std::min(lowest, c.speed);
          const float vy = c.rigid->velocity().y;
          peakLift = std::max(peakLift, (vy - previousVy) / platform::Time::deltaTime());
          previousVy = vy;
        },
        [&](VT_CarController&) { return z() + rear > face + 2; });
    const bool climbed = z() + rear > face + 2 && car_->transform().position().y > height + 0.5f * request_.height;
    Json out;
    out["height"] = Number(request_.height, 0.001);
    out["approach"] = Number(approach, 0.01);
    out["lowest"] = Number(lowest, 0.01);
    out["slowdown"] = Number(approach - lowest, 0.01);
    out["climbed"] = climbed;
    out["time"] = Number(spent, 0.01);
    out["peakLift"] = Number(peakLift, 0.1);
    return out;
  }

  // A wall across the road 12 m ahead; cruise at `speed` into it.
  Json Wall() {
    const float face = 12;
    if (!Place(0, {}, 1.5f)) return nullptr;
    Keep(Box("Wall", {0, 1.5f, face + 0.5f}, {20, 3, 1}));
    SelectDrive();
    const float target = request_.speed;
    float approach = 0;
    Run(40,
        [&](VT_CarController& c) {
          Cruise(c, target);
          approach = c.speed;
        },
        [&](VT_CarController&) { return sensor_->hit; });
    Run(1, [](VT_CarController& c) {
      c.gasInput = 0;
      c.brakeInput = 0;
    });
    Json out;
    out["approach"] = Number(approach, 0.01);
    out["hit"] = sensor_->hit;
    out["impact"] = Number(sensor_->impact, 0.01);
    out["crash"] = recorder_->crashes > 0;
    out["damage"] = Number(recorder_->damage, 0.01);
    out["smoke"] = car_->smokeHit && car_->smokeHit->ownActive();
    return out;
  }

  // Cruising straight at `speed`, the right-arrow key pressed for `duration` through the
  // platform's input and released: how far the car's heading turned, the wheel driven by the
  // keys' axis as the driving controls drive it.
  Json Tap() {
    if (!Place(0, {}, 1.5f)) return nullptr;
    SelectDrive();
    const float target = request_.speed;
    auto drive = [&](VT_CarController& c) {
      Cruise(c, target);
      c.steerInput = platform::Input::AxisValue("Horizontal");
    };
    Run(30, drive, [target](VT_CarController& c) { return c.speed >= target - 0.2f; });
    Run(3, drive);
    const float before = car_->transform().angles().y;
    const float speedAtTap = car_->speed;
    platform::Input::SetKey(platform::KeyCode::RightArrow, true);
    float axisPeak = 0;
    Run(request_.duration, [&](VT_CarController& c) {
      drive(c);
      axisPeak = std::max(axisPeak, c.steerInput);
    });
    platform::Input::SetKey(platform::KeyCode::RightArrow, false);
    Run(3, drive);
    const float turned = platform::Scalar::DeltaAngle(before, car_->transform().angles().y);
    Json out;
    out["speed"] = Number(speedAtTap, 0.01);
    out["dashboard"] = Number(Dashboard(*car_), 0.1);
    out["duration"] = Number(request_.duration, 0.001);
    out["axisPeak"] = Number(axisPeak, 0.001);
    out["turned"] = Number(turned, 0.01);
    return out;
  }

  // Full lock at about 8 km/h: the diameter of the circle the car body draws.
  Json Circle() {
    if (!Place(0, {}, 1.5f)) return nullptr;
    SelectDrive();
    auto creep = [this](VT_CarController& c) {
      c.steerInput = 1;
      Cruise(c, 8);
    };
    Run(8, creep);
    // The extents of the path of the body and of the outer front wheel (the left one: the
    // car turns right), whose circle is the figure quoted for real cars.
    struct Extent {
      float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
      void Add(const Vector3& p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
      }
      float Diameter() const { return 0.5f * ((maxX - minX) + (maxZ - minZ)); }
    } body, outer;
    Run(25, [&](VT_CarController& c) {
      creep(c);
      body.Add(c.transform().position());
      if (c.FLCollider) outer.Add(c.FLCollider->transform().position());
    });
    Json out;
    out["diameter"] = Number(body.Diameter(), 0.01);
    out["width"] = Number(body.maxX - body.minX, 0.01);
    out["depth"] = Number(body.maxZ - body.minZ, 0.01);
    out["outerWheel"] = Number(car_->FLCollider ? outer.Diameter() : NAN, 0.01);
    out["speed"] = Number(car_->speed, 0.01);
    return out;
  }

 private:
  platform::Engine& engine_;
  const Request& request_;
  VT_CarController* car_ = nullptr;
  Recorder* recorder_ = nullptr;
  HitSensor* sensor_ = nullptr;
  Vector3 start_;
  Vector3 uphill_;
  float cruiseHold_ = 0;
  std::vector<platform::Handle<SceneObject>> made_;
};

}  // namespace

Quaternion Slope(float grade) { return Quaternion::Euler(-std::atan(grade / 100) * platform::Scalar::Rad2Deg, 0, 0); }

SceneObject* MakeGround(float grade) {
  const Quaternion q = Slope(grade);
  return Box("Ground", q * Vector3(0, -0.5f, 0), {400, 1, 3000}, q);
}

Json Aims() {
  const std::string path = platform::ResourceStore::PathOf("probe/CarAims", ".json");
  if (path.empty()) return nullptr;
  std::ifstream in(path);
  Json aims = Json::parse(in, nullptr, false);
  return aims.is_discarded() ? Json(nullptr) : aims;
}

std::vector<float> AimFor(const Json& list, const std::string& field, const std::string& car) {
  if (!list.is_array()) return {};
  for (const auto& entry : list) {
    const auto cars = entry.value("cars", Json::array());
    if (std::find(cars.begin(), cars.end(), car) == cars.end()) continue;
    const auto range = entry.value(field, Json::array());
    if (range.size() != 2 || !range[0].is_number() || !range[1].is_number()) return {};
    return {range[0].get<float>(), range[1].get<float>()};
  }
  return {};
}

const std::vector<std::string>& Tests() {
  static const std::vector<std::string> tests = {"launch", "brake", "handbrake", "hill",
                                                 "hold",   "kerb",  "wall",      "circle", "tap", "ramp"};
  return tests;
}

std::optional<Json> Run(platform::Engine& engine, const Request& request, std::string* error) {
  auto fail = [&](const std::string& what) -> std::optional<Json> {
    if (error != nullptr) *error = what;
    return std::nullopt;
  };
  if (std::find(Tests().begin(), Tests().end(), request.test) == Tests().end()) {
    return fail("unknown test '" + request.test + "'");
  }
  if (!GoodCarName(request.car) || platform::ResourceStore::PathOf("cars/" + request.car, ".json").empty()) {
    return fail("unknown car '" + request.car + "'");
  }
  if (request.with != "brake" && request.with != "handbrake") return fail("--with takes brake or handbrake");
  if (!(request.duration > 0 && request.duration <= 10)) return fail("--duration takes 0 to 10 s");
  for (float v : {request.from, request.grade, request.height, request.speed}) {
    if (!std::isfinite(v)) return fail("values must be finite numbers");
  }
  if (request.from <= 0 || request.speed <= 0) return fail("speeds must be above 0");
  if (request.height <= 0 || request.height > 2) return fail("--height takes 0 to 2 m");
  if (std::fabs(request.grade) > 100) return fail("--grade takes -100 to 100 percent");
  Probe probe(engine, request);
  probe.Keep(MakeGround(request.test == "hill" || request.test == "hold" || request.test == "ramp" ? request.grade : 0));
  Json result;
  const std::string& t = request.test;
  if (t == "launch") result = probe.Launch();
  if (t == "brake") result = probe.Stop(false);
  if (t == "handbrake") result = probe.Stop(true);
  if (t == "hill") result = probe.Hill();
  if (t == "hold") result = probe.Hold();
  if (t == "kerb") result = probe.Kerb();
  if (t == "wall") result = probe.Wall();
  if (t == "circle") result = probe.Circle();
  if (t == "tap") result = probe.Tap();
  if (t == "ramp") result = probe.Ramp();
  if (result.is_null()) return fail("car '" + request.car + "' could not be built");
  Json out;
  out["car"] = request.car;
  out["test"] = request.test;
  for (auto& [key, value] : result.items()) out[key] = value;
  return out;
}

}  // namespace car_probe

}  // namespace tools
