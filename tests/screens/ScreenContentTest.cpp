#include <gtest/gtest.h>

#include <set>

#include "platform/ui/Graphics.h"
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

}  // namespace
}  // namespace screens_test
