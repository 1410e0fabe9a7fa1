#pragma once
// Reference frames of the screens: a frame shrunk to 480x270 and compared, with tolerances, with
// the one kept in tests/window/reference/<language code>/<name>.png. The tolerances let another
// machine's software renderer pass and fail a missing panel, another language or a blank screen.
// UPDATE_REFERENCE_SHOTS=1 writes a frame that does not match as its new reference instead (look
// at each before committing it); one that matches leaves its reference as it is.
//
//   EXPECT_TRUE(reference_shots::Matches(Shot(), "es", "garage"));
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/window/Png.h"
#include "tests/window/PngCheck.h"

namespace reference_shots {

inline constexpr int kWidth = 480;
inline constexpr int kHeight = 270;

// A frame matches when its mean channel difference stays below `mean` and no more than `beyond`
// of its pixels differ by more than `channel` in some channel. A label in another language changes
// more than half a percent of the shrunk frame's pixels; a renderer's rounding changes a few by a
// few steps.
struct Tolerance {
  double mean = 3;
  double beyond = 0.004;
  float channel = 24;
};

inline std::string PathOf(const std::string& language, const std::string& name) {
  return "tests/window/reference/" + language + "/" + name + ".png";
}

inline bool Updating() {
  const char* value = std::getenv("UPDATE_REFERENCE_SHOTS");
  return value != nullptr && std::string(value) == "1";
}

// The shrunk frame against a reference frame (already shrunk).
inline testing::AssertionResult Close(const platform::window::Pixels& small, const platform::window::Pixels& reference,
                                      Tolerance tolerance = {}) {
  if (reference.empty()) return testing::AssertionFailure() << "no reference frame";
  const png_check::Difference d = png_check::Compare(small, reference, tolerance.channel);
  if (d.mean <= tolerance.mean && d.beyond <= tolerance.beyond) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "mean difference " << d.mean << " (at most " << tolerance.mean << "), "
                                     << d.beyond * 100 << " % of the pixels apart (at most "
                                     << tolerance.beyond * 100 << " %)";
}

// `shot` (a whole frame) against the reference `name` in `language`; a frame that does not match
// is written to build/window-shots/reference/ beside the reference it missed.
inline testing::AssertionResult Matches(const platform::window::Pixels& shot, const std::string& language,
                                        const std::string& name, Tolerance tolerance = {}) {
  const platform::window::Pixels small = png_check::Downscale(shot, kWidth, kHeight);
  const std::string path = PathOf(language, name);
  testing::AssertionResult result = Close(small, platform::window::ReadPng(path), tolerance);
  if (result) return result;
  if (Updating()) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (!platform::window::WritePng(path, small)) return testing::AssertionFailure() << "cannot write " << path;
    return testing::AssertionSuccess();
  }
  const std::string folder = "build/window-shots/reference";
  std::filesystem::create_directories(folder);
  platform::window::WritePng(folder + "/" + language + "-" + name + ".png", small);
  result << " against " << path << " (the frame: " << folder << "/" << language << "-" << name << ".png)";
  return result;
}

}  // namespace reference_shots
