#include <gtest/gtest.h>

#include <iterator>
#include <set>

#include "platform/ui/Graphics.h"
#include "screens/hud/UIIngame.h"
#include "screens/menu/LevelItem.h"
#include "tests/screens/ScreenFixture.h"

namespace screens_test {
namespace {

class ScreenContentTest : public ScreenTest {
 protected:
  // Every sprite an image below `root` names, with the object's name.
  static void Collect(const platform::SceneObject& root, std::set<std::string>& out) {
    for (auto* image : root.FindAllInChildren<platform::ui::Image>(true)) {
      if (!image->sprite.empty()) out.insert(image->sprite);
    }
  }
};

// Every picture the two screens, their card and row templates and the catalogue's thumbnails
// name is a sprite of the content.
TEST_F(ScreenContentTest, EverySpriteTheMenuAndTheGarageNameExists) {
  std::set<std::string> names;
  Collect(Garage().owner(), names);
  Collect(Menu().owner(), names);
  for (const char* name : {"cards/LevelCardA", "cards/LevelCardB", "cards/PlazaCardA", "cards/PlazaCardB",
                           "rows/PaintRow", "rows/RimRow", "rows/TyreRow"}) {
    const auto* tmpl = platform::ResourceStore::Load<platform::Template>(std::string("ui/screens/") + name);
    ASSERT_NE(tmpl, nullptr) << name;
    platform::SceneObject* made = platform::Instantiate(*tmpl);
    Collect(*made, names);
    if (auto* card = made->FindComponent<screens::LevelItem>()) {
      for (const std::string* s : {&card->bgNormal, &card->bgSelected, &card->bgPolice, &card->bgPoliceSelected,
                                   &card->goldenStar, &card->whiteStar}) {
        names.insert(*s);
      }
    }
  }
  for (const std::string* s : {&Garage().sprite20, &Garage().sprite40, &Garage().sprite60, &Garage().sprite100}) {
    names.insert(*s);
  }
  for (const core::LevelMode& mode : Data().levels->listMode) {
    for (const core::LevelModel& level : mode.listLevels) names.insert(level.thumbnail);
  }
  for (const core::CustomData* items : {Data().colors, Data().wheels, Data().tires}) {
    for (const core::CustomModel& item : items->listItems) names.insert(item.Thumb);
  }
  for (const std::string& name : names) EXPECT_NE(platform::ui::Sprite::Find(name), nullptr) << name;
}

// The HUD's pictures exist too: its images, both pictures of each function button, and the
// instructors' portraits that its messages show.
TEST_F(ScreenContentTest, EverySpriteTheHudNamesExists) {
  auto* hud = dynamic_cast<screens::UIIngame*>(core::UIManager::Instance->Ingame.get());
  ASSERT_NE(hud, nullptr);
  std::set<std::string> names;
  Collect(hud->owner(), names);
  const std::string* states[] = {&hud->seatBeltOnSprite, &hud->seatBeltOffSprite, &hud->startStopOnSprite,
                                 &hud->startStopOffSprite, &hud->lightOnSprite, &hud->lightOffSprite,
                                 &hud->camOnSprite, &hud->camOffSprite, &hud->blinkerOnSprite, &hud->blinkerOffSprite};
  for (size_t i = 0; i < std::size(states); i += 2) EXPECT_NE(*states[i], *states[i + 1]) << "on and off alike";
  for (const std::string* state : states) names.insert(*state);
  ASSERT_NE(Data().instructors, nullptr);
  ASSERT_FALSE(Data().instructors->listInstructor.empty());
  for (const core::InstructorModel& instructor : Data().instructors->listInstructor) names.insert(instructor.thumb);
  for (const std::string& name : names) EXPECT_NE(platform::ui::Sprite::Find(name), nullptr) << name;
}

}  // namespace
}  // namespace screens_test
