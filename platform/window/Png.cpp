#include "platform/window/Png.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace platform::window {

Pixels ReadPng(const std::string& path, std::string* error) {
  Pixels out;
  int channels = 0;
  if (stbi_info(path.c_str(), &out.width, &out.height, &channels) == 0) {
    if (error != nullptr) *error = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "not an image";
    return {};
  }
  if (out.width > kMaxImageSide || out.height > kMaxImageSide) {
    if (error != nullptr) {
      *error = "the image is " + std::to_string(out.width) + "x" + std::to_string(out.height) +
               ", larger than the limit of " + std::to_string(kMaxImageSide) + "x" + std::to_string(kMaxImageSide);
    }
    return {};
  }
  unsigned char* data = stbi_load(path.c_str(), &out.width, &out.height, &channels, 4);
  if (data == nullptr) {
    if (error != nullptr) *error = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "not an image";
    return {};
  }
  out.rgba.assign(data, data + static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
  stbi_image_free(data);
  return out;
}

bool WritePng(const std::string& path, const Pixels& pixels) {
  if (pixels.empty()) return false;
  return stbi_write_png(path.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4) != 0;
}

}  // namespace platform::window
