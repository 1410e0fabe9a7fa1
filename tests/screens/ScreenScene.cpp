#include "tests/screens/ScreenScene.h"

#include <nlohmann/json.hpp>

#include "platform/app/Application.h"
#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/support/UiDriver.h"

namespace screens_test {

void ScreenSceneTest::BuildBase(const std::vector<std::string>& screens) {
  platform::Application::SetScreenSize(1920, 1080);
  platform::Time::setFrameLength(1.0f / 60);
  using nlohmann::json;
  json managerFields = json::object();
  json holder = json::array();
  for (const std::string& name : screens) {
    const std::string id = "s_" + name;
    managerFields[name] = {{"ref", id}};
    holder.push_back({{"id", id}, {"name", name}, {"template", "ui/screens/" + name}});
  }
  const json fill = {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeOffset", {0, 0}}};
  json scene = {
      {"objects",
       {{{"name", "DataManager"},
         {"components",
          {{{"type", "DataManager"},
            {"fields",
             {{"cars", "data/Cars"},
              {"levels", "data/Levels"},
              {"colors", "data/Colors"},
              {"wheels", "data/Wheels"},
              {"tires", "data/Tires"},
              {"levelPlayer", "data/LevelPlayer"},
              {"instructors", "data/Instructors"}}}}}}},
        {{"name", "SceneHelper"}, {"components", {{{"type", "SceneHelper"}}}}},
        {{"name", "GameController"}, {"tag", "GameController"}, {"components", {{{"type", "GameController"}}}}},
        {{"name", "Canvas"},
         {"rect", json::object()},
         {"components",
          {{{"type", "Canvas"}},
           {{"type", "CanvasScaler"},
            {"fields", {{"uiScaleMode", 1}, {"referenceResolution", {1920, 1080}}, {"matchWidthOrHeight", 1}}}}}},
         {"children",
          {{{"name", "UIManager"},
            {"rect", fill},
            {"components", {{{"type", "UIManager"}, {"fields", managerFields}}}},
            {"children", {{{"name", "Screens"}, {"rect", fill}, {"children", holder}}}}}}}}}}};
  platform::SceneManager::RegisterScene("ScreensBase", [scene](platform::Scene& s) {
    platform::content::BuildSceneFromJson(scene, "ScreensBase", s);
  });
  platform::SceneManager::LoadScene("ScreensBase");
  RunUntil([] { return core::GameController::Instance && core::GameController::Instance->_player != nullptr; }, 5);
}

platform::SceneObject* ScreenSceneTest::At(const std::string& path) const {
  return ui_driver::Find("Canvas/UIManager/Screens/" + path);
}

std::string ScreenSceneTest::TextAt(const std::string& path) const {
  auto* text = Get<platform::ui::Text>(path);
  return text != nullptr ? text->text : "<no text at " + path + ">";
}

void ScreenSceneTest::Run(float seconds) { engine().RunFor(seconds); }

bool ScreenSceneTest::RunUntil(const std::function<bool()>& done, float maxSeconds) {
  return engine().RunUntil(done, maxSeconds);
}

void ScreenSceneTest::Press(const std::string& path) {
  ASSERT_TRUE(ui_driver::Press(engine(), "Canvas/UIManager/Screens/" + path)) << "cannot press " << path;
}

}  // namespace screens_test
