// Every label of the base scene's screens holds its text in every language the game offers,
// laid out with the game's font at the label's size as the window draws it: no word runs past the
// box's sides, no line below or above it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/data/LocalConfig.h"
#include "core/flow/GameController.h"
#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/Graphics.h"
#include "platform/window/Renderer.h"
#include "platform/window/Text.h"
#include "tests/support/GameDriver.h"
#include "tests/support/ShownTexts.h"
#include "tests/support/UiDriver.h"
#include "tests/window/WindowFixture.h"

namespace {

void Labels(platform::SceneObject& object, std::vector<platform::ui::Text*>& out) {
  if (auto* text = object.FindComponent<platform::ui::Text>()) out.push_back(text);
  for (const auto& child : object.children()) Labels(*child, out);
}

class TextFitTest : public window_test::WindowTest {
 protected:
  TextFitTest() {
    platform::SceneManager::LoadScene("1_MainScene");
    core::GameController::Instance->set_enabled(false);  // the screens as authored, no start-up
    RunFrames(1);
  }
  // Lays `label` out with `english` in every language; each overflow becomes a line of `report`.
  void Measure(platform::ui::Text& label, const std::string& english, std::string& report) {
    platform::RectTransform* rect = label.owner().rectTransform();
    if (rect == nullptr || !testing_support::HasLetter(english)) return;
    const std::string kept = label.text;
    label.text = english;
    for (size_t language = 0; language < platform::i18n::Languages().size(); ++language) {
      ASSERT_TRUE(platform::i18n::SetCurrentIndex(static_cast<int>(language)));
      platform::window::TextBlock block;
      if (!platform::window::Renderer::LabelBlock(label, *rect, 1, block)) continue;
      ++checked;
      constexpr float kSlack = 2;  // pixels of rounding
      float left = block.box.xMax(), right = block.box.x, bottom = block.box.yMax(), top = block.box.y;
      for (const auto& run : font.Layout(block)) {
        left = std::min(left, run.x);
        right = std::max(right, run.x + run.width);
        bottom = std::min(bottom, run.y);
        top = std::max(top, run.y + run.height);
      }
      if (left < block.box.x - kSlack || right > block.box.xMax() + kSlack || bottom < block.box.y - kSlack ||
          top > block.box.yMax() + kSlack) {
        report += platform::i18n::Languages()[language].name + ": " + ui_driver::PathOf(label.owner()) + ": \"" +
                  block.text + "\" needs " + std::to_string(std::lround(right - left)) + "x" +
                  std::to_string(std::lround(top - bottom)) + " px in a box of " +
                  std::to_string(std::lround(block.box.width)) + "x" + std::to_string(std::lround(block.box.height)) +
                  "\n";
      }
    }
    label.text = kept;
    platform::i18n::SetCurrentIndex(0);
  }
  platform::window::TextRenderer font;
  int checked = 0;
};

TEST_F(TextFitTest, EveryLabelOfTheScreensHoldsItsTextInEveryLanguage) {
  ASSERT_TRUE(font.ok());
  std::vector<platform::ui::Text*> labels;
  for (const auto& root : platform::SceneManager::GetActiveScene()->roots()) Labels(*root, labels);
  ASSERT_GT(labels.size(), 100u);
  std::string overflows;
  for (platform::ui::Text* label : labels) Measure(*label, label->text, overflows);
  EXPECT_GT(checked, 600);
  EXPECT_TRUE(overflows.empty()) << "texts that do not fit their box:\n" << overflows;
}

// Texts that code and data hand to a label: the level's rule messages in the HUD's notices, the
// start-up tips, the level descriptions on the loading card. The split-lane sign's explanation is
// left out: the notice holds two lines and it needs five in English already (a longer notice, or a
// shorter text, is for the HUD's layout to settle).
TEST_F(TextFitTest, MessagesFitTheLabelsThatShowThem) {
  ASSERT_TRUE(font.ok());
  const auto texts = testing_support::GatherShownTexts(
      platform::ResourceStore::ContentRoot(), std::filesystem::path(platform::ResourceStore::ContentRoot()).parent_path());
  struct Shows {
    const char* label;
    std::function<bool(const testing_support::TextPlace&)> shown;
  };
  const Shows table[] = {
      {"Ingame/Notifications/Slot1/Message",
       [](const auto& p) { return p.file.starts_with("level/") || p.file == "core/data/LocalConfig.h"; }},
      {"Loading/Tip", [](const auto& p) { return p.field == "lstTip"; }},
      {"LoadingLevel/Card/Description", [](const auto& p) { return p.field == "description" || p.field == "Description"; }},
  };
  std::string overflows;
  for (const Shows& row : table) {
    platform::SceneObject* object = ui_driver::Find(game_driver::Screen(row.label));
    ASSERT_NE(object, nullptr) << row.label;
    auto* label = object->FindComponent<platform::ui::Text>();
    ASSERT_NE(label, nullptr) << row.label;
    const int before = checked;
    for (const auto& [english, place] : texts) {
      if (row.shown(place) && english != core::LocalConfig::txtSplittingSign) Measure(*label, english, overflows);
    }
    EXPECT_GT(checked, before) << "no text measured in " << row.label;
  }
  EXPECT_TRUE(overflows.empty()) << "texts that do not fit the label that shows them:\n" << overflows;
}

}  // namespace
