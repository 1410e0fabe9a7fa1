#include <gtest/gtest.h>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace platform {
namespace {

TEST(ColorTest, HexParsing) {
  Color c;
  ASSERT_TRUE(Color::TryParseHex("#FF8000", c));
  EXPECT_EQ(Color32(c), Color32(255, 128, 0, 255));
  ASSERT_TRUE(Color::TryParseHex("#00ff0080", c));
  EXPECT_EQ(Color32(c), Color32(0, 255, 0, 128));
  const Color before = Color::red();
  for (const char* bad : {"", "#", "FF8000", "#FF800", "#FF80000", "#GG0000", "#FF8000 ", "#ff00ff0g"}) {
    Color out = before;
    EXPECT_FALSE(Color::TryParseHex(bad, out)) << bad;
    EXPECT_EQ(out, before) << bad;
  }
}

TEST(ColorTest, ByteConversionRoundsAndClamps) {
  EXPECT_EQ(Color32(Color(0.5f, 1.2f, -0.3f, 1)), Color32(128, 255, 0, 255));
  EXPECT_EQ(Color(Color32(255, 0, 51, 255)), Color(1, 0, 0.2f, 1));
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 4), Color::white());
  EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(Color::clear().a, 0.0f);
}

TEST(ColorTest, ContrastRatioOfTextOnItsBackground) {
  struct Case {
    Color a, b;
    float ratio;
  } cases[] = {
      {Color::black(), Color::white(), 21.0f},
      {Color::white(), Color::black(), 21.0f},  // either order
      {Color::gray(), Color::gray(), 1.0f},
      {Color::red(), Color::black(), 5.25f},
      {Color::red(), Color::white(), 4.0f},
      {Color(0, 0, 1, 0.2f), Color::white(), 8.59f},  // alpha does not count
  };
  for (const Case& c : cases) EXPECT_NEAR(Color::ContrastRatio(c.a, c.b), c.ratio, 0.01f) << c.ratio;
}

TEST(RectTest, ContainsIsHalfOpenAndTouchingRectsDoNotOverlap) {
  const Rect r(10, 20, 100, 50);
  EXPECT_EQ(r.xMax(), 110.0f);
  EXPECT_EQ(r.center(), Vector2(60, 45));
  EXPECT_TRUE(r.Contains(Vector2(10, 20)));
  EXPECT_FALSE(r.Contains(Vector2(110, 30)));
  EXPECT_FALSE(r.Contains(Vector2(50, 70)));
  EXPECT_TRUE(r.Overlaps(Rect(100, 60, 50, 50)));
  EXPECT_FALSE(r.Overlaps(Rect(110, 20, 10, 10)));
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
}

TEST(BoundsTest, EncapsulateContainsAndIntersects) {
  Bounds b{Vector3::zero(), Vector3::one()};
  EXPECT_EQ(b.size(), Vector3(2, 2, 2));
  EXPECT_TRUE(b.Contains(Vector3(1, 1, 1)));
  EXPECT_FALSE(b.Contains(Vector3(1.01f, 0, 0)));
  b.Encapsulate(Vector3(3, 0, 0));
  EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
  EXPECT_EQ(b.max(), Vector3(3, 1, 1));
  b.Encapsulate(Bounds::FromCenterSize(Vector3(0, 5, 0), Vector3(2, 2, 2)));
  EXPECT_EQ(b.max(), Vector3(3, 6, 1));
  EXPECT_TRUE(b.Intersects(Bounds{Vector3(4, 0, 0), Vector3::one()}));  // touching faces
  EXPECT_FALSE(b.Intersects(Bounds{Vector3(4.5f, 0, 0), Vector3::one()}));
}

TEST(BoundsTest, ClosestPointAndDistance) {
  const Bounds b = Bounds::FromMinMax(Vector3::zero(), Vector3(2, 2, 2));
  EXPECT_EQ(b.ClosestPoint(Vector3(1, 1, 1)), Vector3(1, 1, 1));
  EXPECT_EQ(b.ClosestPoint(Vector3(5, 1, -3)), Vector3(2, 1, 0));
  EXPECT_EQ(b.SqrDistance(Vector3(5, 1, -3)), 18.0f);
  EXPECT_EQ(b.SqrDistance(Vector3(1, 1, 1)), 0.0f);
}

TEST(BoundsTest, IntersectRay) {
  const Bounds b{Vector3(0, 0, 10), Vector3::one()};
  float distance = -1;
  EXPECT_TRUE(b.IntersectRay(Ray(Vector3::zero(), Vector3::forward()), distance));
  EXPECT_NEAR(distance, 9, 1e-5f);
  EXPECT_FALSE(b.IntersectRay(Ray(Vector3::zero(), Vector3::back())));
  EXPECT_FALSE(b.IntersectRay(Ray(Vector3(2, 0, 0), Vector3::forward())));  // parallel, outside slab
  EXPECT_TRUE(b.IntersectRay(Ray(Vector3(0, 0, 10), Vector3::up()), distance));
  EXPECT_EQ(distance, 0.0f);
  EXPECT_TRUE(b.IntersectRay(Ray(Vector3(-5, 0, 5), Vector3(1, 0, 1)), distance));
  EXPECT_NEAR(distance, 4 * 1.41421356f, 1e-4f);
}

}  // namespace
}  // namespace platform
