#pragma once
// Checks on a rendered frame with tolerances, never pixel for pixel: a software renderer, a
// driver update or a lighting change must not fail a test that sees the right picture.
//
//   const Pixels shot = window.ReadFrame();
//   EXPECT_GT(png_check::FractionLike(shot, png_check::Middle(shot, 0.3f), paint), 0.1);
#include <algorithm>
#include <cmath>
#include <set>

#include "platform/math/Color.h"
#include "platform/window/Png.h"

namespace png_check {

using platform::window::Pixels;

// Pixels from (x0, y0) up to (x1, y1), origin top-left.
struct Region {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

inline Region Whole(const Pixels& p) { return {0, 0, p.width, p.height}; }
// The middle `fraction` of the frame in each direction.
inline Region Middle(const Pixels& p, float fraction) {
  const int w = static_cast<int>(p.width * fraction), h = static_cast<int>(p.height * fraction);
  return {(p.width - w) / 2, (p.height - h) / 2, (p.width + w) / 2, (p.height + h) / 2};
}

struct Rgb {
  float r = 0, g = 0, b = 0;
};
inline Rgb At(const Pixels& p, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4;
  return {static_cast<float>(p.rgba[i]), static_cast<float>(p.rgba[i + 1]), static_cast<float>(p.rgba[i + 2])};
}

template <typename Visit>
void Each(const Pixels& p, Region r, Visit visit) {
  r.x0 = std::clamp(r.x0, 0, p.width), r.x1 = std::clamp(r.x1, 0, p.width);
  r.y0 = std::clamp(r.y0, 0, p.height), r.y1 = std::clamp(r.y1, 0, p.height);
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x) visit(x, y);
  }
}

inline int Count(const Region& r) { return std::max(0, r.x1 - r.x0) * std::max(0, r.y1 - r.y0); }

// Whether a pixel shows `color` as a lit surface would: the same colour at some brightness
// between `darkest` and `brightest` times its own, within `tolerance` (0-255 per channel, as a
// distance).
inline bool Like(const Rgb& p, const platform::Color& color, float tolerance = 40, float darkest = 0.4f,
                 float brightest = 1.6f) {
  const float c[3] = {color.r * 255, color.g * 255, color.b * 255};
  const float q[3] = {p.r, p.g, p.b};
  const float cc = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
  const float s = cc > 0 ? std::clamp((q[0] * c[0] + q[1] * c[1] + q[2] * c[2]) / cc, darkest, brightest) : 1;
  float d = 0;
  for (int i = 0; i < 3; ++i) d += (q[i] - c[i] * s) * (q[i] - c[i] * s);
  return std::sqrt(d) <= tolerance;
}

// The share of the region's pixels that look like `color` (see Like).
inline double FractionLike(const Pixels& p, Region r, const platform::Color& color, float tolerance = 40) {
  int hits = 0;
  Each(p, r, [&](int x, int y) { hits += Like(At(p, x, y), color, tolerance) ? 1 : 0; });
  return Count(r) > 0 ? static_cast<double>(hits) / Count(r) : 0;
}

// The share of the region's pixels that differ between two frames of one size by more than
// `tolerance`.
inline double FractionChanged(const Pixels& a, const Pixels& b, Region r, float tolerance = 24) {
  if (a.width != b.width || a.height != b.height) return 1;
  int changed = 0;
  Each(a, r, [&](int x, int y) {
    const Rgb p = At(a, x, y), q = At(b, x, y);
    changed += std::sqrt((p.r - q.r) * (p.r - q.r) + (p.g - q.g) * (p.g - q.g) + (p.b - q.b) * (p.b - q.b)) > tolerance;
  });
  return Count(r) > 0 ? static_cast<double>(changed) / Count(r) : 0;
}

// How many distinct colours (in steps of 16 per channel) the region holds: 1 for a blank area.
inline int DistinctColors(const Pixels& p, Region r) {
  std::set<int> seen;
  Each(p, r, [&](int x, int y) {
    const Rgb c = At(p, x, y);
    seen.insert((static_cast<int>(c.r) / 16) << 8 | (static_cast<int>(c.g) / 16) << 4 | (static_cast<int>(c.b) / 16));
  });
  return static_cast<int>(seen.size());
}

// The frame shrunk to `width` x `height` by averaging the pixels each new one covers (a box
// filter): small enough to keep, and smooth enough that a renderer's edge pixels do not count.
inline Pixels Downscale(const Pixels& p, int width, int height) {
  Pixels out;
  if (p.empty() || width <= 0 || height <= 0) return out;
  out.width = width, out.height = height;
  out.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  for (int y = 0; y < height; ++y) {
    const int y0 = y * p.height / height, y1 = std::max(y0 + 1, (y + 1) * p.height / height);
    for (int x = 0; x < width; ++x) {
      const int x0 = x * p.width / width, x1 = std::max(x0 + 1, (x + 1) * p.width / width);
      float sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const size_t i = (static_cast<size_t>(sy) * static_cast<size_t>(p.width) + static_cast<size_t>(sx)) * 4;
          for (int c = 0; c < 4; ++c) sum[c] += p.rgba[i + static_cast<size_t>(c)];
        }
      }
      const float n = static_cast<float>((y1 - y0) * (x1 - x0));
      const size_t o = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
      for (int c = 0; c < 4; ++c) out.rgba[o + static_cast<size_t>(c)] = static_cast<uint8_t>(std::lround(sum[c] / n));
    }
  }
  return out;
}

// How far two frames of one size are apart: the mean difference per colour channel (0-255) and the
// share of pixels whose largest channel difference is above `tolerance`.
struct Difference {
  double mean = 255;
  double beyond = 1;
};
inline Difference Compare(const Pixels& a, const Pixels& b, float tolerance = 48) {
  if (a.empty() || a.width != b.width || a.height != b.height) return {};
  double total = 0;
  int far = 0;
  Each(a, Whole(a), [&](int x, int y) {
    const Rgb p = At(a, x, y), q = At(b, x, y);
    const float d[3] = {std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)};
    total += d[0] + d[1] + d[2];
    far += std::max({d[0], d[1], d[2]}) > tolerance ? 1 : 0;
  });
  const double pixels = static_cast<double>(Count(Whole(a)));
  return {total / (pixels * 3), far / pixels};
}

}  // namespace png_check
