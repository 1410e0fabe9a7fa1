// The canvases are laid out only where something changed: over the screens' own animations
// (the garage's show, the slide to the level menu, a mode's level cards and back), every frame as laid out that way
// matches a layout of every canvas from its current state, as a full pass each frame would give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "tests/screens/ScreenFixture.h"

namespace screens_test {
namespace {

struct RectState {
  std::string path;
  float values[10];
  bool operator==(const RectState& o) const {
    for (int i = 0; i < 10; ++i) {
      if (values[i] != o.values[i]) return false;
    }
    return path == o.path;
  }
};

std::vector<RectState> Rects() {
  std::vector<RectState> out;
  for (platform::ui::Canvas* canvas : platform::ui::CanvasSystem::Get().DrawOrder()) {
    canvas->owner().Visit([&](platform::SceneObject& o) {
      if (const platform::RectTransform* r = o.rectTransform()) {
        const platform::Vector2 v[5] = {r->anchorMin(), r->anchorMax(), r->pivot(), r->anchoredPosition(),
                                        r->sizeOffset()};
        RectState s{canvas->owner().name() + "/" + o.name(), {}};
        for (int i = 0; i < 5; ++i) {
          s.values[2 * i] = v[i].x;
          s.values[2 * i + 1] = v[i].y;
        }
        out.push_back(s);
      }
      return true;
    });
  }
  return out;
}

class ScreenLayoutTest : public ScreenTest {
 public:
  // Runs frames one by one; after each, lays every canvas out in full and checks nothing moves.
  void RunChecked(float seconds) {
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
      engine().RunFrames(1);
      const std::vector<RectState> incremental = Rects();
      if (incremental != last) ++moved;
      last = incremental;
      for (platform::ui::Canvas* canvas : platform::ui::CanvasSystem::Get().DrawOrder()) {
        canvas->owner().MarkLayoutChanged();
      }
      platform::ui::CanvasSystem::Get().UpdateCanvases();
      const std::vector<RectState> full = Rects();
      ASSERT_EQ(incremental.size(), full.size()) << "frame " << checked;
      for (size_t k = 0; k < full.size(); ++k) {
        ASSERT_EQ(incremental[k], full[k]) << full[k].path << " at frame " << checked;
      }
      ++checked;
    }
  }
  int checked = 0;
  int moved = 0;
  std::vector<RectState> last;
};

TEST_F(ScreenLayoutTest, IncrementalLayoutMatchesAFullLayoutThroughTheScreensAnimations) {
  core::UIManager::Instance->InitGarage();
  RunChecked(1);
  ASSERT_TRUE(Press(Garage().owner(), "BottomUI/Play"));
  RunChecked(2);
  // The level cards are made and laid out in their list as the mode opens.
  ASSERT_TRUE(Press(Menu().owner(), "ModeSelection/Viewport/ModeContent/ModeAcademy"));
  RunChecked(2);
  ASSERT_TRUE(Press(Menu().owner(), "TopUI/Back"));
  RunChecked(1);
  ASSERT_TRUE(Press(Menu().owner(), "TopUI/Back"));
  RunChecked(2);
  EXPECT_GT(checked, 450);
  // The screens did move: the slides and the cards.
  EXPECT_GT(moved, 100);
}

}  // namespace
}  // namespace screens_test
