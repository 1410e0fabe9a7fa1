#include <gtest/gtest.h>

#include "platform/ui/Layout.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Rect;
using platform::SceneObject;
using platform::Vector2;
using namespace platform::ui;

class LayoutTest : public testing_support::EngineTest {
 protected:
  void SetUp() override { canvas_ = ui_test::MakeCanvas(); }
  Rect ScreenOf(SceneObject* o) { return ScreenRect(*o->rectTransform()); }
  SceneObject* canvas_ = nullptr;
};

struct RowCase {
  TextAnchor alignment;
  Rect first;  // screen rect of the first child
  Rect second;
};

class RowLayoutTest : public LayoutTest, public testing::WithParamInterface<RowCase> {};

// A 400 x 100 row centred on the 1000 x 500 screen spans x 300..700 and y 200..300.
TEST_P(RowLayoutTest, PlacesChildrenWithPaddingSpacingAndAlignment) {
  auto* row = ui_test::MakeRect("Row", canvas_, {0, 0}, {400, 100});
  auto* group = row->Attach<RowLayout>();
  group->padding = {10, 0, 5, 0};
  group->spacing = 5;
  group->childAlignment = GetParam().alignment;
  auto* a = ui_test::MakeRect("A", row, {999, 999}, {50, 20});
  auto* b = ui_test::MakeRect("B", row, {999, 999}, {60, 30});
  ui_test::MakeRect("Off", row, {0, 0}, {500, 500})->SetActive(false);  // inactive children take no room
  CanvasSystem::Get().UpdateCanvases();
  EXPECT_EQ(ScreenOf(a), GetParam().first);
  EXPECT_EQ(ScreenOf(b), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, RowLayoutTest,
    testing::Values(RowCase{TextAnchor::UpperLeft, {310, 275, 50, 20}, {365, 265, 60, 30}},
                    // 115 wide in 390: 275 to share, 137.5 before the first child
                    RowCase{TextAnchor::MiddleCenter, {447.5f, 237.5f, 50, 20}, {502.5f, 232.5f, 60, 30}},
                    RowCase{TextAnchor::LowerRight, {585, 200, 50, 20}, {640, 200, 60, 30}}));

TEST_F(LayoutTest, FitterGrowsAColumnToItsChildrenAndTheColumnStretchesThemAcross) {
  auto* column = ui_test::MakeRect("Column", canvas_, {0, 0}, {200, 10});
  column->rectTransform()->set_pivot({0.5f, 1});  // grows downwards from its top edge at y 250
  auto* group = column->Attach<ColumnLayout>();
  group->padding = {0, 0, 5, 5};
  group->spacing = 10;
  group->childControlWidth = true;
  group->childForceExpandWidth = true;
  column->Attach<FitToContent>()->verticalFit = FitToContent::FitMode::PreferredSize;
  auto* a = ui_test::MakeRect("A", column, {}, {30, 30});
  auto* b = ui_test::MakeRect("B", column, {}, {40, 40});
  // A nested row sized by its own fitter counts with its fitted height.
  auto* nested = ui_test::MakeRect("Nested", column, {}, {10, 10});
  nested->Attach<RowLayout>();
  nested->Attach<FitToContent>()->verticalFit = FitToContent::FitMode::PreferredSize;
  ui_test::MakeRect("Chip", nested, {}, {20, 25});

  CanvasSystem::Get().UpdateCanvases();
  EXPECT_FLOAT_EQ(column->rectTransform()->size().y, 5 + 30 + 10 + 40 + 10 + 25 + 5);
  EXPECT_EQ(ScreenOf(a), Rect(400, 215, 200, 30));
  EXPECT_EQ(ScreenOf(b), Rect(400, 165, 200, 40));
  EXPECT_EQ(ScreenOf(nested), Rect(400, 130, 200, 25));
  // Children without a preferred size of their own prefer the size they have (now the column's width).
  EXPECT_TRUE(LayoutPass::PreferredSize(*column->rectTransform()) == Vector2(200, 125));
}

TEST_F(LayoutTest, IgnoredElementsKeepTheirPlaceAndPreferredSizesOverride) {
  auto* row = ui_test::MakeRect("Row", canvas_, {0, 0}, {400, 100});
  auto* group = row->Attach<RowLayout>();
  group->childControlWidth = true;
  auto* a = ui_test::MakeRect("A", row, {}, {50, 100});
  a->Attach<LayoutElement>()->preferredWidth = 80;
  auto* free = ui_test::MakeRect("Free", row, {7, 8}, {10, 10});
  free->Attach<LayoutElement>()->ignoreLayout = true;
  auto* b = ui_test::MakeRect("B", row, {}, {50, 100});
  CanvasSystem::Get().UpdateCanvases();
  EXPECT_EQ(ScreenOf(a), Rect(300, 200, 80, 100));
  EXPECT_EQ(ScreenOf(b), Rect(380, 200, 50, 100));
  EXPECT_TRUE(free->rectTransform()->anchoredPosition() == Vector2(7, 8));
}

// A canvas is laid out again only when something under it changed; each kind of change the
// layout reads is seen on the next frame, the same as a layout of the canvas from scratch.
TEST_F(LayoutTest, EveryChangeTheLayoutReadsIsLaidOutOnTheNextFrame) {
  struct Change {
    const char* what;
    void (*apply)(SceneObject* row, SceneObject* a, SceneObject* b, SceneObject* spare);
    float bX;  // B's left edge on the screen afterwards
  };
  // The row starts at x 300; A is 50 wide, B 60, spacing 5: B at 355.
  const Change changes[] = {
      {"a child resized", [](SceneObject*, SceneObject* a, SceneObject*, SceneObject*) {
         a->rectTransform()->set_sizeOffset({70, 20});
       }, 375},
      {"a child hidden", [](SceneObject*, SceneObject* a, SceneObject*, SceneObject*) { a->SetActive(false); }, 300},
      {"a hidden child shown", [](SceneObject*, SceneObject*, SceneObject*, SceneObject* spare) {
         spare->SetActive(true);
       }, 370},
      {"children reordered", [](SceneObject*, SceneObject*, SceneObject* b, SceneObject*) {
         b->SetSiblingIndex(0);
       }, 300},
      {"a child moved away", [](SceneObject*, SceneObject* a, SceneObject*, SceneObject*) {
         a->SetParent(nullptr);
       }, 300},
      {"a child destroyed", [](SceneObject*, SceneObject* a, SceneObject*, SceneObject*) {
         platform::Engine::Current().DestroyNow(*a);
       }, 300},
      {"a child added", [](SceneObject* row, SceneObject*, SceneObject*, SceneObject*) {
         auto* first = ui_test::MakeRect("First", row, {}, {20, 20});
         first->SetSiblingIndex(0);
       }, 380},
      {"a child's element switched on", [](SceneObject*, SceneObject* a, SceneObject*, SceneObject*) {
         a->FindComponent<LayoutElement>()->set_enabled(true);
       }, 300},
      {"a laid-out child pushed aside", [](SceneObject*, SceneObject*, SceneObject* b, SceneObject*) {
         b->rectTransform()->set_anchoredPosition({500, 0});
       }, 355},
  };
  for (const Change& c : changes) {
    canvas_ = ui_test::MakeCanvas();
    auto* row = ui_test::MakeRect("Row", canvas_, {0, 0}, {400, 100});
    row->Attach<RowLayout>()->spacing = 5;
    auto* a = ui_test::MakeRect("A", row, {}, {50, 20});
    auto* keepOut = a->Attach<LayoutElement>();
    keepOut->ignoreLayout = true;
    keepOut->set_enabled(false);
    auto* b = ui_test::MakeRect("B", row, {}, {60, 30});
    auto* spare = ui_test::MakeRect("Spare", row, {}, {10, 10});
    spare->SetActive(false);
    spare->SetSiblingIndex(0);
    engine().RunFrames(2);
    ASSERT_FLOAT_EQ(ScreenOf(b).x, 355) << c.what;
    c.apply(row, a, b, spare);
    engine().RunFrames(1);
    EXPECT_FLOAT_EQ(ScreenOf(b).x, c.bX) << c.what;
    platform::Engine::Current().DestroyNow(*canvas_);
  }
}

TEST_F(LayoutTest, ScrollRectNormalisedPositionMovesTheContent) {
  auto* view = ui_test::MakeRect("View", canvas_, {0, 0}, {200, 100});
  auto* scroll = view->Attach<ScrollRect>();
  auto* content = ui_test::MakeRect("Content", view, {0, 0}, {600, 100});
  content->rectTransform()->set_anchorMin({0, 1});
  content->rectTransform()->set_anchorMax({0, 1});
  content->rectTransform()->set_pivot({0, 1});
  scroll->content = content->rectTransform();
  scroll->vertical = false;
  int changes = 0;
  scroll->onValueChanged.AddListener([&] { ++changes; });
  CanvasSystem::Get().UpdateCanvases();

  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
  scroll->set_horizontalNormalizedPosition(1);
  EXPECT_FLOAT_EQ(content->rectTransform()->anchoredPosition().x, -400);
  scroll->set_horizontalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(content->rectTransform()->anchoredPosition().x, -100);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.25f);
  EXPECT_EQ(changes, 2);
}

}  // namespace
