// The reference check itself, on the committed reference frames: a frame passes against its own
// reference and through a renderer's small rounding, and fails against the same screen in the
// other language, against a frame with its popup missing, and as a blank frame.
#include "tests/window/ReferenceShots.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using platform::window::Pixels;
using platform::window::ReadPng;

Pixels Reference(const std::string& language, const std::string& name) {
  Pixels p = ReadPng(reference_shots::PathOf(language, name));
  EXPECT_FALSE(p.empty()) << language << "/" << name;
  return p;
}

TEST(ReferenceShotsTest, AFramePassesAgainstItsOwnReferenceAndThroughSmallRounding) {
  const Pixels garage = Reference("es", "garage");
  ASSERT_FALSE(garage.empty());
  EXPECT_TRUE(reference_shots::Close(garage, garage));
  Pixels rounded = garage;  // every channel two steps off, up and down by turns
  for (size_t i = 0; i < rounded.rgba.size(); ++i) {
    const int v = rounded.rgba[i] + ((i / 4) % 2 == 0 ? 2 : -2);
    rounded.rgba[i] = static_cast<uint8_t>(std::clamp(v, 0, 255));
  }
  EXPECT_TRUE(reference_shots::Close(rounded, garage));
}

// Every screen kept in both languages tells them apart.
TEST(ReferenceShotsTest, EveryScreenInTheOtherLanguageFails) {
  int screens = 0;
  for (const auto& entry : std::filesystem::directory_iterator("tests/window/reference/es")) {
    const std::string name = entry.path().stem().string();
    if (name == "language-chosen") continue;  // drawn in English before the choice, a row apart
    SCOPED_TRACE(name);
    EXPECT_FALSE(reference_shots::Close(Reference("es", name), Reference("en", name)));
    ++screens;
  }
  EXPECT_GT(screens, 20);
}

TEST(ReferenceShotsTest, AMissingPopupOrABlankFrameFails) {
  const Pixels garage = Reference("en", "garage");
  ASSERT_FALSE(garage.empty());
  for (const char* popup : {"rate", "daily", "settings", "home-offer"}) {
    EXPECT_FALSE(reference_shots::Close(garage, Reference("en", popup))) << popup << " missing over the garage";
  }
  Pixels blank = garage;
  std::fill(blank.rgba.begin(), blank.rgba.end(), uint8_t{40});
  EXPECT_FALSE(reference_shots::Close(blank, garage));
  EXPECT_FALSE(reference_shots::Close(Pixels{}, garage)) << "no frame at all";
}

}  // namespace
