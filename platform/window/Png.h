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

// Empty pixels when the file is missing or not an image.
Pixels ReadPng(const std::string& path);
bool WritePng(const std::string& path, const Pixels& pixels);

}  // namespace platform::window
