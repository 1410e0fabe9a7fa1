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
  std::string test;      // launch, brake, handbrake, hill, hold, kerb, wall, circle
  float from = 50;       // km/h: brake and handbrake
  float grade = 10;      // percent: hill and hold
  float height = 0.2f;   // m: kerb
  float speed = 20;      // km/h: kerb and wall
  std::string with = "brake";  // hold: brake or handbrake
};

// The probe's test ground: a plane through the origin rising `grade` percent along +z, and the
// turn that stands a car on it facing uphill.
platform::Quaternion Slope(float grade);
platform::SceneObject* MakeGround(float grade = 0);

// The names of the tests, in the order the usage lists them.
const std::vector<std::string>& Tests();

// Runs one test in the current engine (which it fills with the test ground and the car).
// Returns the measurements, or nothing with `error` set (unknown car or test, bad value).
std::optional<Json> Run(platform::Engine& engine, const Request& request, std::string* error);

}  // namespace car_probe

}  // namespace tools
