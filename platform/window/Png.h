#pragma once
// PNG files of RGBA pixels, rows from the top.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::window {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, rows from the top
  bool empty() const { return width <= 0 || height <= 0; }
};

// The largest image the game decodes, per side: a bigger one is a content error (a 16384² sprite
// would take 1 GiB decoded).
inline constexpr int kMaxImageSide = 4096;

// Empty pixels when the file is missing or not an image. `error` (when given) says why a file that
// is there gives none: not a readable image, or larger than kMaxImageSide on a side (checked from
// its header, before anything is decoded).
Pixels ReadPng(const std::string& path, std::string* error = nullptr);
bool WritePng(const std::string& path, const Pixels& pixels);

}  // namespace platform::window
