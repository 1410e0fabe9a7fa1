#pragma once
// The start-up scene's component: fills the splash bar up to 0.9 and loads the base scene in
// place of the splash scene.
#include <string>

#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphics.h"

namespace core {

class SplashScene : public platform::Component {
 public:
  ENGINE_TYPE(SplashScene)
  platform::Handle<platform::ui::Image> imgFill;  // the progress bar (its fill amount)
  std::string startScene = "1_MainScene";

  static void Describe(platform::content::Fields<SplashScene>& f) {
    f.Add("imgFill", &SplashScene::imgFill).Add("startScene", &SplashScene::startScene);
  }

  void OnStart() override;
  void OnDestroy() override;

 private:
  platform::Routine LoadStartScene();
  platform::TweenHandle fill_;
};

}  // namespace core
