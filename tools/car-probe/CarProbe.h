#pragma once
// The car probe: puts a car template on a test ground (flat, a slope of a given grade, a kerb
// of a given height, a wall) and runs one manoeuvre through the car's own inputs, measuring
// what a player would feel. The tool `car-probe` prints one JSON line per run; the vehicle
// tests check every template against its aims through the same code.
//
// Speeds given to and measured by the probe are the car's own speed (km/h) unless a field
// says "dashboard" (the displayed speed). The car's engine is started as the HUD's start
// button does, and the gear selector's drive is picked where a test starts from rest.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"

namespace tools {

namespace car_probe {

using Json = nlohmann::ordered_json;

struct Request {
  std::string car = "Car_01";
  std::string test;      // launch, brake, handbrake, hill, hold, kerb, wall, circle, tap, ramp
  float from = 50;       // km/h: brake and handbrake
  float grade = 10;      // percent: hill, hold and ramp
  float height = 0.2f;   // m: kerb
  float speed = 20;      // km/h: kerb, wall and tap
  float duration = 0.1f;  // s: tap
  std::string with = "brake";  // hold: brake or handbrake
};

// The probe's test ground: a plane through the origin rising `grade` percent along +z, and the
// turn that stands a car on it facing uphill.
platform::Quaternion Slope(float grade);
platform::SceneObject* MakeGround(float grade = 0);

// The names of the tests, in the order the usage lists them.
const std::vector<std::string>& Tests();

// The aims every car template is held to, by class (`content/probe/CarAims.json`); null when
// the file is missing or unreadable.
Json Aims();
// The [low, high] pair of `car` in one of the aims' per-car lists (`classes`' outerWheelCircle,
// `to100`'s seconds); empty when the car is in none.
std::vector<float> AimFor(const Json& list, const std::string& field, const std::string& car);

// Runs one test in the current engine (which it fills with the test ground and the car).
// Returns the measurements, or nothing with `error` set (unknown car or test, bad value).
std::optional<Json> Run(platform::Engine& engine, const Request& request, std::string* error);

}  // namespace car_probe

}  // namespace tools
