/*
 * Scripts touches in advance, plays them by running engine frames, and checks the input state,
 * clicks, scrolling and gesture callbacks that result. The fixture makes a canvas for each test,
 * and its buttons add their names to one shared list, so the list shows who was clicked and in
 * what order. Each scripted step names the frame it falls in, and a test must run at least that
 * many frames before it looks at the outcome. The last test compares the hit test with a plain
 * search over the rectangles of all its images.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectables.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Input;
using platform::SceneObject;
using platform::TouchPhase;
using platform::Vector2;
using namespace platform::ui;

class PointerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override { canvas_ = ui_test::MakeCanvas(); }
  // The button sits on an image object, which is what the pointer hits. The listener keeps the
  // bare name pointer, so callers must pass a string that outlives the button, such as a literal.
  Button* MakeButton(const char* name, SceneObject* parent, Vector2 position, Vector2 size) {
    auto* object = ui_test::MakeImage(name, parent, position, size);
    auto* button = object->Attach<Button>();
    button->onClick.AddListener([this, name] { clicks_.push_back(name); });
    return button;
  }
  // Screen point of the canvas position (x, y).
  static Vector2 At(float x, float y) { return {500 + x, 250 + y}; }
  SceneObject* canvas_ = nullptr;
  std::vector<std::string> clicks_;
};

TEST_F(PointerTest, ScriptedTouchesHavePhasesAndDeltasFrameByFrame) {
  // The numbers after the position are the finger and the frame, counted from 1; left out, they
  // mean finger 0 and the first frame. So finger 1 goes down in the same frame in which finger 0
  // moves.
  Input::Press({100, 100});
  Input::Move({130, 90}, 0, 2);
  Input::Press({400, 400}, 1, 2);
  Input::Release(0, 4);
  struct Expect {
    int count;
    TouchPhase phase;
    Vector2 delta;
    bool down, held, up;
  };
  // One row for each frame. In frame 2 the delta is {130, 90} - {100, 100} = {30, -10}, and it is
  // back to zero in frame 3, where nothing moves. The finger released in frame 4 is still counted
  // there, with phase Ended, and is gone in frame 5.
  const Expect frames[] = {{1, TouchPhase::Began, {0, 0}, true, true, false},
                           {2, TouchPhase::Moved, {30, -10}, false, true, false},
                           {2, TouchPhase::Stationary, {0, 0}, false, true, false},
                           {2, TouchPhase::Ended, {0, 0}, false, true, true},
                           {1, TouchPhase::Stationary, {0, 0}, false, false, false}};
  int frame = 0;
  for (const Expect& e : frames) {
    engine().Frame();
    ++frame;
    ASSERT_EQ(Input::touchTotal(), e.count) << "frame " << frame;
    // The argument is a place in the list of current touches, not a finger number.
    const platform::Touch t = Input::TouchAt(0);
    // Finger 1 has moved up to place 0, so its number is compared here in place of the phase and
    // the mouse state.
    if (frame == 5) {
      EXPECT_EQ(t.fingerId, 1);  // finger 0 is gone after its release
      continue;
    }
    EXPECT_EQ(t.phase, e.phase) << "frame " << frame;
    EXPECT_TRUE(t.deltaPosition == e.delta) << "frame " << frame;
    EXPECT_EQ(Input::MousePressed(0), e.down) << "frame " << frame;
    // The first finger acts as mouse button 0, and in the frame of its release the button reads as
    // both held and released.
    EXPECT_EQ(Input::MouseHeld(0), e.held) << "frame " << frame;
    EXPECT_EQ(Input::MouseReleased(0), e.up) << "frame " << frame;
  }
}

// One arrangement of the two buttons: arrange runs after both are built and before the tap, and
// clicks is the full list expected afterwards. An empty list means that something took the tap
// without a click, and that it did not fall through to Back.
struct ClickCase {
  const char* name;
  std::function<void(SceneObject* canvas, SceneObject* front)> arrange;
  std::vector<std::string> clicks;
};

class ClickRouting : public PointerTest, public testing::WithParamInterface<ClickCase> {};

// Back and Front overlap at the tap; Front is the later sibling.
TEST_P(ClickRouting, TheTopmostWidgetTakesTheClick) {
  MakeButton("Back", canvas_, {0, 0}, {300, 300});
  // Front gets a holder of its own so that a case can re-order, hide, group or mask it without
  // touching Back. The tap at (10, 10) lies inside Back, Holder and Front alike.
  auto* holder = ui_test::MakeRect("Holder", canvas_, {0, 0}, {200, 200});
  MakeButton("Front", holder, {0, 0}, {100, 100});
  GetParam().arrange(canvas_, holder);
  Input::Tap(At(10, 10));
  engine().RunFrames(3);
  EXPECT_EQ(clicks_, GetParam().clicks);
}

// The last argument builds the test names from the cases' names, which GoogleTest needs to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickRouting,
    testing::Values(
        ClickCase{"LaterSiblingOnTop", [](SceneObject*, SceneObject*) {}, {"Front"}},
        ClickCase{
            "EarlierSiblingBelow", [](SceneObject*, SceneObject* holder) { holder->SetSiblingIndex(0); }, {"Back"}},
        ClickCase{"NotAPointerTarget",
                  [](SceneObject*, SceneObject* holder) {
                    // An image that is no raycast target is passed over, so the tap reaches Back.
                    // The button that is merely not interactable, two cases further on, is still
                    // hit and keeps the tap to itself.
                    holder->FindChild("Front")->FindComponent<Image>()->raycastTarget = false;
                  },
                  {"Back"}},
        ClickCase{
            "GroupLetsThePointerThrough",
            [](SceneObject*, SceneObject* holder) { holder->Attach<CanvasGroup>()->blocksRaycasts = false; },
            {"Back"}},
        ClickCase{"InertButtonSwallowsTheClick",
                  [](SceneObject*, SceneObject* holder) {
                    holder->FindChild("Front")->FindComponent<Button>()->interactable = false;
                  },
                  {}},
        ClickCase{"GroupNotInteractable",
                  [](SceneObject*, SceneObject* holder) { holder->Attach<CanvasGroup>()->interactable = false; },
                  {}},
        ClickCase{
            "InactiveWidgetIsNotHit", [](SceneObject*, SceneObject* holder) { holder->SetActive(false); }, {"Back"}},
        ClickCase{"HigherCanvasCoversEverything",
                  [](SceneObject*, SceneObject*) {
                    // This canvas sorts above the first one, and its image spans the whole 1000 by
                    // 500 screen. The image has no button, so the tap ends there.
                    auto* cover = ui_test::MakeCanvas("Cover", 5);
                    ui_test::MakeImage("Shade", cover, {0, 0}, {1000, 500});
                  },
                  {}},
        ClickCase{"LowerCanvasStaysBelow",
                  [](SceneObject*, SceneObject*) {
                    auto* under = ui_test::MakeCanvas("Under", -1);
                    ui_test::MakeImage("Shade", under, {0, 0}, {1000, 500});
                  },
                  {"Front"}},
        ClickCase{"MaskClipsTheFrontButton",
                  [](SceneObject*, SceneObject* holder) {
                    holder->Attach<RectMask2D>();
                    holder->rectTransform()->set_anchoredPosition({-100, 0});  // tap now right of the mask
                    // Holder now spans x from -200 to 0, and -100 + 110 = 10 puts Front's centre
                    // right under the tap. Only the mask can keep Front from being hit.
                    holder->FindChild("Front")->rectTransform()->set_anchoredPosition({110, 10});
                  },
                  {"Back"}}),
    [](const testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

TEST_F(PointerTest, ReleasingAwayFromTheButtonIsNoClick) {
  MakeButton("Ok", canvas_, {0, 0}, {100, 100});
  Input::Press(At(0, 0));
  Input::Move(At(200, 0), 0, 2);
  Input::Release(0, 3);
  engine().RunFrames(4);
  EXPECT_TRUE(clicks_.empty());
  // The button reaches 50 units from the centre each way, so (40, 40) is over it and (60, 0) is
  // not.
  EXPECT_TRUE(platform::EventSystem::Get().IsOverUI(At(40, 40)));
  EXPECT_FALSE(platform::EventSystem::Get().IsOverUI(At(60, 0)));
}

TEST_F(PointerTest, DraggingAListScrollsItAndCancelsTheClickOnItsItem) {
  auto* view = ui_test::MakeImage("View", canvas_, {0, 0}, {200, 100});
  auto* scroll = view->Attach<ScrollRect>();
  scroll->vertical = false;
  auto* content = ui_test::MakeRect("Content", view, {0, 0}, {600, 100});
  // Anchors and pivot at the top left make the content's x start at 0 and fall as the list
  // scrolls, down to 200 - 600 = -400 at its end.
  content->rectTransform()->set_anchorMin({0, 1});
  content->rectTransform()->set_anchorMax({0, 1});
  content->rectTransform()->set_pivot({0, 1});
  scroll->content = content->rectTransform();
  MakeButton("Item", content, {0, 0}, {100, 100})->owner().rectTransform()->set_anchoredPosition({50, -50});

  Input::Press(At(-50, 0));        // on the item
  Input::Move(At(-56, 0), 0, 2);   // under the drag threshold
  Input::Move(At(-110, 0), 0, 3);  // a drag of 60 px to the left
  Input::Move(At(-800, 0), 0, 4);  // far past the content's end
  Input::Release(0, 5);
  engine().RunFrames(3);
  EXPECT_TRUE(scroll->dragging());
  // The drag starts from the last position under the threshold: -110 - (-56) = -54, so the 6 px
  // moved before it do not count.
  EXPECT_FLOAT_EQ(content->rectTransform()->anchoredPosition().x, -54);
  engine().RunFrames(3);
  EXPECT_FALSE(scroll->dragging());
  // The pointer's travel alone would give -800 - (-56) = -744; the content stops at -400, where
  // its right edge meets the view's.
  EXPECT_FLOAT_EQ(content->rectTransform()->anchoredPosition().x, -400);  // held at the end
  EXPECT_TRUE(clicks_.empty());
}

TEST_F(PointerTest, EventTriggersHearTheWholeGestureWithPositionsAndDeltas) {
  auto* pad = ui_test::MakeImage("Pad", canvas_, {0, 0}, {200, 200});
  auto* trigger = pad->Attach<EventTrigger>();
  std::vector<std::string> seen;
  const char* names[] = {"enter", "exit", "down", "up", "click", "begin", "drag", "end"};
  // The names stand in the order of the enum's values 0 to 7, since each index is cast straight to
  // an event type.
  for (int i = 0; i < 8; ++i) {
    trigger->Add(static_cast<EventTriggerType>(i), [&seen, &names, i](const PointerInfo& d) {
      seen.push_back(std::string(names[i]) + " " + std::to_string(static_cast<int>(d.position.x)) + " " +
                     std::to_string(static_cast<int>(d.delta.x)));
    });
  }
  Input::Press({500, 250});
  Input::Move({520, 250}, 0, 2);
  Input::Move({530, 250}, 0, 3);
  Input::Release(0, 4);
  engine().RunFrames(4);
  // The first move already passes the drag threshold, so begin and drag come in the same frame
  // with the same delta. On release the order is up, click, end, exit, all with delta 0. Unlike on
  // a scrolling list, the click survives the drag, as the pointer never leaves the pad, which
  // spans x from 400 to 600.
  EXPECT_EQ(seen, (std::vector<std::string>{"enter 500 0", "down 500 0", "begin 520 20", "drag 520 20", "drag 530 10",
                                            "up 530 0", "click 530 0", "end 530 0", "exit 530 0"}));
}

// A component that is also a gate: placed on an ancestor, it decides whether the buttons below it
// react. The flag is read at each question, so changing it needs no further call.
class ClosingPanel : public platform::Component, public InteractionGate {
 public:
  bool closing = false;
  bool AllowsInteraction() const override { return !closing; }
};

TEST_F(PointerTest, AGateAboveMakesButtonsInertWhileItRefuses) {
  auto* panel = ui_test::MakeRect("Panel", canvas_, {0, 0}, {400, 400});
  auto* gate = panel->Attach<ClosingPanel>();
  Button* ok = MakeButton("Ok", panel, {0, 0}, {100, 100});
  gate->closing = true;
  // The gate must stop a click made from code as well as one from a tap.
  ok->Click();
  Input::Tap(At(0, 0));
  engine().RunFrames(3);
  EXPECT_TRUE(clicks_.empty());
  gate->closing = false;
  Input::Tap(At(0, 0));
  engine().RunFrames(3);
  // A single entry shows that the refused clicks were dropped and not kept until the gate opened.
  EXPECT_EQ(clicks_, (std::vector<std::string>{"Ok"}));
}

TEST_F(PointerTest, PressAndReleaseInOneFrameStillClicks) {
  MakeButton("Ok", canvas_, {0, 0}, {100, 100});
  Input::Press(At(0, 0));
  // The release falls in frame 1, the same frame as the press, so one frame has to carry the whole
  // click.
  Input::Release(0, 1);
  engine().Frame();
  EXPECT_EQ(clicks_, (std::vector<std::string>{"Ok"}));
}

// The hit test carries each widget's placement down the tree; it must find what measuring every
// widget on its own finds, whatever the anchors, pivots, scales, turns and plain objects between.
TEST_F(PointerTest, TheHitTestAgreesWithEachWidgetsOwnScreenRectangle) {
  auto* scaler = canvas_->Attach<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  // Against a screen of 1000 by 500, width asks for a factor of 1.25 and height for about 0.83, so
  // the blend gives a canvas scale that is not a round number.
  scaler->referenceResolution = {800, 600};
  scaler->matchWidthOrHeight = 0.3f;
  std::vector<SceneObject*> images;
  auto image = [&](const char* name, SceneObject* parent, Vector2 position, Vector2 size) {
    // The list must follow hierarchy order, because the check below takes the last match as the
    // topmost. Images are therefore created parent first, with Panel's whole subtree before Side.
    images.push_back(ui_test::MakeImage(name, parent, position, size));
    return images.back();
  };
  SceneObject* panel = image("Panel", canvas_, {-120, 30}, {420, 260});
  panel->rectTransform()->set_pivot({0.2f, 0.8f});
  panel->transform().set_localScale({1.3f, 0.8f, 1});
  SceneObject* stretched = image("Stretched", panel, {10, -5}, {-40, -60});
  stretched->rectTransform()->set_anchorMin({0.1f, 0.2f});
  stretched->rectTransform()->set_anchorMax({0.7f, 0.9f});
  SceneObject* turned = image("Turned", stretched, {30, 20}, {90, 40});
  turned->transform().set_localAngles({0, 0, 25});
  turned->rectTransform()->set_anchorMin({1, 0});
  turned->rectTransform()->set_anchorMax({1, 0});
  // A plain object without an image is never an expected hit, but its shift and uneven scale must
  // still reach the image below it.
  SceneObject* plain = SceneObject::Create("Plain", turned);
  plain->transform().set_localPosition({-15, 12, 0});
  plain->transform().set_localScale({0.5f, 1.5f, 1});
  image("UnderPlain", plain, {5, -8}, {60, 30});
  SceneObject* side = image("Side", canvas_, {260, -120}, {200, 120});
  side->rectTransform()->set_anchorMin({1, 0});
  side->rectTransform()->set_anchorMax({1, 0});
  side->rectTransform()->set_pivot({1, 0});
  image("Nested", side, {-20, 10}, {80, 200})->transform().set_localAngles({0, 0, -60});
  // Runs once before measuring, so that the scaler's settings have taken effect.
  engine().Frame();

  int hits = 0;
  // Uneven steps over the screen give 58 columns of 36 points, 2088 in all, at positions that do
  // not line up with round widget edges.
  for (float x = 0.37f; x < 1000; x += 17.37f) {
    for (float y = 0.61f; y < 500; y += 13.93f) {
      SceneObject* expected = nullptr;  // the last in hierarchy order lies on top
      for (SceneObject* o : images) {
        if (ScreenRect(*o->rectTransform()).Contains({x, y})) expected = o;
      }
      ASSERT_EQ(platform::EventSystem::Get().Raycast({x, y}), expected) << x << ", " << y;
      hits += expected != nullptr ? 1 : 0;
    }
  }
  // Guards against an empty agreement: if no point met an image, both sides would be null
  // everywhere and the loop would pass without testing anything.
  EXPECT_GT(hits, 200);
}

}  // namespace
