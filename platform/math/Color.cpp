#include "platform/math/Color.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool Color::TryParseHex(std::string_view text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  std::uint8_t channels[4] = {0, 0, 0, 255};
  for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    channels[channel] = static_cast<std::uint8_t>(high * 16 + low);
  }
  out = Color32(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

float Color::RelativeLuminance() const {
  auto linear = [](float c) {
    c = Scalar::Clamp01(c);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(r) + 0.7152f * linear(g) + 0.0722f * linear(b);
}

float Color::ContrastRatio(const Color& x, const Color& y) {
  const float a = x.RelativeLuminance(), b = y.RelativeLuminance();
  return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

}  // namespace platform
