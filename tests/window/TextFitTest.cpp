// Every label of the base scene's screens holds its text in every language the game offers,
// laid out with the game's font at the label's size as the window draws it: no word runs past the
// box's sides, no line below or above it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/flow/GameController.h"
#include "platform/core/Scene.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/Graphics.h"
#include "platform/window/Renderer.h"
#include "platform/window/Text.h"
#include "tests/support/UiDriver.h"
#include "tests/window/WindowFixture.h"

namespace {

bool HasLetter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) != 0 || c >= 0x80; });
}

void Labels(platform::SceneObject& object, std::vector<platform::ui::Text*>& out) {
  if (auto* text = object.FindComponent<platform::ui::Text>()) out.push_back(text);
  for (const auto& child : object.children()) Labels(*child, out);
}

class TextFitTest : public window_test::WindowTest {};

TEST_F(TextFitTest, EveryLabelOfTheScreensHoldsItsTextInEveryLanguage) {
  ASSERT_TRUE(platform::SceneManager::LoadScene("1_MainScene"));
  core::GameController::Instance->set_enabled(false);  // the screens as authored, no start-up
  RunFrames(1);
  std::vector<platform::ui::Text*> labels;
  for (const auto& root : platform::SceneManager::GetActiveScene()->roots()) Labels(*root, labels);
  ASSERT_GT(labels.size(), 100u);

  platform::window::TextRenderer font;
  ASSERT_TRUE(font.ok());
  constexpr float kSlack = 2;  // pixels of rounding
  std::string overflows;
  int checked = 0;
  for (size_t language = 0; language < platform::i18n::Languages().size(); ++language) {
    ASSERT_TRUE(platform::i18n::SetCurrentIndex(static_cast<int>(language)));
    for (platform::ui::Text* label : labels) {
      platform::RectTransform* rect = label->owner().rectTransform();
      platform::window::TextBlock block;
      if (rect == nullptr || !HasLetter(label->text) ||
          !platform::window::Renderer::LabelBlock(*label, *rect, 1, block)) {
        continue;
      }
      ++checked;
      float left = block.box.xMax(), right = block.box.x, bottom = block.box.yMax(), top = block.box.y;
      for (const auto& run : font.Layout(block)) {
        left = std::min(left, run.x);
        right = std::max(right, run.x + run.width);
        bottom = std::min(bottom, run.y);
        top = std::max(top, run.y + run.height);
      }
      if (left < block.box.x - kSlack || right > block.box.xMax() + kSlack || bottom < block.box.y - kSlack ||
          top > block.box.yMax() + kSlack) {
        overflows += platform::i18n::Languages()[language].name + ": " + ui_driver::PathOf(label->owner()) + ": \"" +
                     block.text + "\" needs " + std::to_string(std::lround(right - left)) + "x" +
                     std::to_string(std::lround(top - bottom)) + " px in a box of " +
                     std::to_string(std::lround(block.box.width)) + "x" + std::to_string(std::lround(block.box.height)) +
                     "\n";
      }
    }
  }
  EXPECT_GT(checked, 600);
  EXPECT_TRUE(overflows.empty()) << "texts that do not fit their box:\n" << overflows;
}

}  // namespace
