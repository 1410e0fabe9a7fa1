#include "platform/window/Png.h"

#include <gtest/gtest.h>

#include "platform/io/Files.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace files = platform::files;
using platform::window::Pixels;
using platform::window::ReadPng;

// A sprite's size is checked from the file's header before anything is decoded: a 16384² image
// once took gigabytes. A file that is no image says so.
TEST(Png, ImagesBeyondTheSizeLimitAndBrokenFilesGiveNoPixelsAndSayWhy) {
  testing_support::TempDir dir;
  const std::string small = files::Join(dir.path(), "small.png");
  Pixels one;
  one.width = one.height = 1;
  one.rgba = {255, 0, 0, 255};
  ASSERT_TRUE(platform::window::WritePng(small, one));
  std::string error;
  EXPECT_EQ(ReadPng(small, &error).width, 1);

  // The same file claiming a larger size in its header (width and height at bytes 16 to 23).
  const std::string bytes = files::ReadAll(small).value();
  for (const int side : {platform::window::kMaxImageSide + 1, 16384}) {
    std::string huge = bytes;
    for (int k = 0; k < 2; ++k) {
      for (int b = 0; b < 4; ++b) huge[16 + 4 * k + b] = static_cast<char>((side >> (24 - 8 * b)) & 0xFF);
    }
    const std::string path = files::Join(dir.path(), "huge.png");
    ASSERT_TRUE(files::WriteAtomic(path, huge));
    error.clear();
    EXPECT_TRUE(ReadPng(path, &error).empty()) << side;
    EXPECT_NE(error.find("larger than the limit of 4096x4096"), std::string::npos) << error;
  }

  const std::string broken = files::Join(dir.path(), "broken.png");
  ASSERT_TRUE(files::WriteAtomic(broken, bytes.substr(0, 12)));
  error.clear();
  EXPECT_TRUE(ReadPng(broken, &error).empty());
  EXPECT_FALSE(error.empty());
}

}  // namespace
