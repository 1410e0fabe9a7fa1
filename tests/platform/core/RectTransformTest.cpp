#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Vector2;
using platform::Vector3;

class RectTransformTest : public testing_support::EngineTest {};

// A child rect in a 400 x 200 parent whose pivot sits at (0.25, 0.5): its size comes from the
// anchors' share of the parent plus sizeOffset, and its pivot lies at the anchor reference plus
// anchoredPosition. Measured against the parent it has, and against the parent's rect passed in.
TEST_F(RectTransformTest, SizeAndPlaceFollowTheParentsRectangle) {
  platform::Application::SetScreenSize(1000, 500);
  auto* parent = platform::SceneObject::Create("Parent", nullptr, true);
  parent->rectTransform()->set_sizeOffset({400, 200});
  parent->rectTransform()->set_pivot({0.25f, 0.5f});
  auto* child = platform::SceneObject::Create("Child", parent, true);
  platform::RectTransform& rect = *child->rectTransform();
  struct Case {
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeOffset;
    Vector2 size;
    Vector3 local;
  };
  const Case cases[] = {
      // centred anchors: the parent's centre is 100 right of its pivot
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {50, 30}, {50, 30}, {110, -20, 0}},
      // stretched over the whole parent with a margin of 10 all round, pivot bottom-left
      {{0, 0}, {1, 1}, {0, 0}, {10, 10}, {-20, -20}, {380, 180}, {-90, -90, 0}},
      // anchored to the right edge's lower half
      {{1, 0}, {1, 0.5f}, {1, 0.5f}, {-5, 0}, {60, 0}, {60, 100}, {295, -50, 0}},
  };
  for (const Case& c : cases) {
    rect.set_anchorMin(c.anchorMin);
    rect.set_anchorMax(c.anchorMax);
    rect.set_pivot(c.pivot);
    rect.set_anchoredPosition(c.anchored);
    rect.set_sizeOffset(c.sizeOffset);
    EXPECT_TRUE(rect.size() == c.size) << c.size.x << "," << c.size.y;
    EXPECT_TRUE(rect.localPosition() == c.local) << c.local.x << "," << c.local.y;
    EXPECT_TRUE(rect.SizeIn({400, 200}) == c.size);
    EXPECT_TRUE(rect.LocalPositionIn({400, 200}, {0.25f, 0.5f}) == c.local);
  }
  // Resizing the parent moves and stretches the child on the next look.
  parent->rectTransform()->set_sizeOffset({600, 200});
  EXPECT_TRUE(rect.size() == Vector2(60, 100));
  EXPECT_TRUE(rect.localPosition() == Vector3(445, -50, 0));
  EXPECT_TRUE(rect.LocalPositionIn({600, 200}, {0.25f, 0.5f}) == rect.localPosition());
}

}  // namespace
