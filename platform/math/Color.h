#pragma once
// Colours: Color holds floats (0..1 in normal use, not clamped), Color32 holds bytes.
// The named colours are static constexpr functions: Color::white(), Color::clear(), ...
#include <cstdint>
#include <string_view>

#include "platform/math/Scalar.h"

namespace platform {

struct Color32;

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  // Bytes widen to 0..1 without loss, so this converts implicitly.
  constexpr Color(const Color32& c);

  static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color yellow() { return {1.0f, 0.92f, 0.016f, 1.0f}; }
  static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  static constexpr Color grey() { return gray(); }
  static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static constexpr Color Lerp(const Color& x, const Color& y, float t) {
    return LerpUnclamped(x, y, Scalar::Clamp01(t));
  }
  // The same colour with another alpha.
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  // Parses "#RRGGBB" or "#RRGGBBAA" (hex digits in either case; the '#' is required). Missing alpha
  // means opaque. Leaves `out` untouched and returns false on anything else.
  static bool TryParseHex(std::string_view text, Color& out);

  // How bright the colour looks (0 black .. 1 white), from its sRGB channels; alpha is ignored.
  float RelativeLuminance() const;
  // How well text in one colour reads on the other: (lighter + 0.05) / (darker + 0.05), from 1
  // (the same) to 21 (black on white). 4.5 is the usual least for ordinary text.
  static float ContrastRatio(const Color& x, const Color& y);
};

constexpr Color operator+(const Color& x, const Color& y) {
  return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(const Color& x, const Color& y) {
  return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
constexpr Color operator*(const Color& x, const Color& y) {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(float s, const Color& c) { return c * s; }
constexpr Color operator/(const Color& c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
// Approximate, like the vectors: channels closer than 1e-5 (as a 4D distance) compare equal.
constexpr bool operator==(const Color& x, const Color& y) {
  const Color d = x - y;
  return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}
constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
      : r(r_), g(g_), b(b_), a(a_) {}
  // Channels are clamped to 0..1 and rounded to the nearest byte.
  constexpr explicit Color32(const Color& c)
      : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

  friend constexpr bool operator==(const Color32&, const Color32&) = default;

 private:
  static constexpr std::uint8_t ToByte(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    return static_cast<std::uint8_t>(Scalar::Min(v, 1.0f) * 255.0f + 0.5f);
  }
};

constexpr Color::Color(const Color32& c)
    : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

}  // namespace platform
