// Maintainer tool: measures how a car template drives.
//   car-probe --car Car_01 --test launch
//   car-probe --car Car_01 --test hold --grade 20 --with handbrake
// Prints one JSON line of what it measured. Exit codes: 0 measured, 1 the car could not be
// measured (unknown car), 2 bad usage.
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/content/Fields.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"
#include "tools/car-probe/CarProbe.h"

namespace {

void PrintUsage(std::ostream& out) {
  out << "usage: car-probe --car NAME --test TEST [options]\n"
         "tests:\n"
         "  launch                      full gas from rest: times to 20, 50 and 100 km/h (dashboard and speed)\n"
         "  brake --from KMH            full brake from that speed: distance and time to stop\n"
         "  handbrake --from KMH        the handbrake alone from that speed\n"
         "  hill --grade PERCENT        full gas from rest up the slope for 10 s: metres climbed (negative: rolled back)\n"
         "  hold --grade PERCENT --with brake|handbrake   placed on the slope: speed after 3 s\n"
         "  kerb --height M --speed KMH  over a kerb at that speed: slowdown, climbed or stopped\n"
         "  wall --speed KMH            into a wall: the impact and the reports (crash, damage, smoke)\n"
         "  circle                      full lock at 8 km/h: turning-circle diameters of the body and the outer wheel\n"
         "  tap --duration S --speed KMH  cruising, the right-arrow key pressed for S seconds: degrees turned\n"
         "  ramp --grade PERCENT        from rest up the slope, full gas for 15 s: pulled away, steady speed\n"
         "Speeds are the car's own km/h; defaults: --from 50 --grade 10 --with brake --height 0.2 --speed 20 --duration 0.1.\n";
}

// Returns the exit code for bad usage, so main can end with a plain return of this call. The text
// goes to stderr, which leaves stdout to the JSON line and the requested help.
int Usage(const std::string& why) {
  if (!why.empty()) std::cerr << "car-probe: " << why << "\n";
  PrintUsage(std::cerr);
  return 2;
}

// The whole text must be one finite number: "20" passes, while "20kmh" leaves ptr short of the end
// and fails, as do an empty text and "+5", since from_chars takes no plus sign. "inf" and "nan" do
// parse, so isfinite turns them away. A rejected text such as "20kmh" may still have changed *out.
bool ParseNumber(const std::string& text, float* out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc() && ptr == end && std::isfinite(*out);
}

}  // namespace

int main(int argc, char** argv) {
  tools::car_probe::Request request;
  request.test.clear();
  // The request starts with a default car name, so the name alone cannot tell whether --car was
  // given.
  bool haveCar = false;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // Tested before the value check below, because help is the one option that stands without a
    // value.
    if (flag == "--help" || flag == "-h") {
      PrintUsage(std::cout);
      return 0;
    }
    if (i + 1 >= argc) return Usage("missing value after " + flag);
    // The next word is taken as the value whatever it looks like, so "--grade -10" gives a
    // downhill grade and is not read as another option.
    const std::string value = argv[++i];
    // Stays null for the text options; a numeric one points it at its field, so one parse after
    // the chain serves them all.
    float* number = nullptr;
    if (flag == "--car") {
      request.car = value;
      haveCar = true;
    } else if (flag == "--test") {
      request.test = value;
    } else if (flag == "--with") {
      request.with = value;
    } else if (flag == "--from") {
      number = &request.from;
    } else if (flag == "--grade") {
      number = &request.grade;
    } else if (flag == "--height") {
      number = &request.height;
    } else if (flag == "--speed") {
      number = &request.speed;
    } else if (flag == "--duration") {
      number = &request.duration;
    } else {
      return Usage("unknown option " + flag);
    }
    if (number != nullptr && !ParseNumber(value, number)) return Usage("not a number: " + flag + " " + value);
  }
  if (!haveCar || request.test.empty()) return Usage("--car and --test are required");
  const auto& tests = tools::car_probe::Tests();
  // Checked before the engine is built, so a misspelt test name ends at once with the usage.
  if (std::find(tests.begin(), tests.end(), request.test) == tests.end()) {
    return Usage("unknown test '" + request.test + "'");
  }

  platform::Log::SetStderrLevel(platform::LogLevel::Off);
  // The engine wants a data folder; the probe writes nothing there, and it goes however the run ends.
  const platform::files::TemporaryFolder data("car-probe");
  if (data.path().empty()) {
    std::cerr << "car-probe: cannot make a temporary data folder\n";
    return 1;
  }
  // Set before the engine is constructed. The folder object belongs to main and the engine to the
  // try block, so the engine is gone before the folder is removed.
  platform::Application::SetPersistentDataPath(data.path());
  std::string error;
  std::optional<tools::car_probe::Json> result;
  // The result is declared outside this block because it has to outlive the engine.
  try {
    platform::Engine engine;
    result = tools::car_probe::Run(engine, request, &error);
  } catch (const platform::content::ContentError& e) {  // a broken template or project file
    std::cerr << "car-probe: " << e.what() << "\n";
    return 1;
  }
  // The wording of the error picks the exit code, so rewording those messages in Run would change
  // what callers of the tool see.
  if (!result) {
    // The car could not be measured: 1; anything else is a bad request: 2.
    const bool car = error.rfind("unknown car", 0) == 0 || error.find("could not be built") != std::string::npos;
    if (!car) return Usage(error);
    std::cerr << "car-probe: " << error << "\n";
    return 1;
  }
  // dump without an indent keeps the result on a single line.
  std::cout << result->dump() << "\n";
  return 0;
}
