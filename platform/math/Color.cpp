#include "platform/math/Color.h"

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

}  // namespace platform
