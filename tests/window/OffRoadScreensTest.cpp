// The screens a first start does not pass, each compared with its reference frame in English and
// in Spanish (tests/window/reference/<code>/): the age screen of the next start, clicked through;
// the fail screen of a level in play; and the popups that the city, a newly opened mode or the
// platform's back action bring (the challenge offers, the mode notice, the exit prompt), shown over
// the garage as those callers show them.
#include <gtest/gtest.h>

#include "core/flow/GameController.h"
#include "core/profile/SaveFile.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "level/missions/LevelTaxi.h"
#include "platform/app/Application.h"
#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "screens/ScreenSeams.h"
#include "screens/hud/UIIngame.h"
#include "screens/popups/SmallPopups.h"
#include "tests/support/GameDriver.h"
#include "tests/support/UiDriver.h"
#include "tests/window/PlayThrough.h"

namespace {

using game_driver::Screen;

struct Tongue {
  const char* code;  // the folder of its reference frames
  const char* name;  // as the profile stores it
};
void PrintTo(const Tongue& tongue, std::ostream* out) { *out << tongue.name; }

class OffRoadScreensTest : public window_test::PlayThroughTest, public testing::WithParamInterface<Tongue> {
 protected:
  // Shows the popup over the garage, lets it settle, compares its frame and hides it again.
  void ShowAndLook(platform::Handle<core::PopupBase> core::UIManager::*field, const std::string& widget,
                   const std::string& name) {
    core::PopupBase* popup = (core::UIManager::Instance.get()->*field).get();
    ASSERT_NE(popup, nullptr) << name;
    popup->Show(true);
    EXPECT_TRUE(FramesUntil([&] { return ui_driver::WhyNotPressable(Screen(widget)).empty(); }, 10)) << name;
    Wait(0.8f);
    Look(GetParam().code, name);
    popup->Hide(true);
    Wait(0.8f);
  }
};

TEST_P(OffRoadScreensTest, TheAgeTheFailScreenAndThePopupsOfTheCityAndTheModes) {
  core::PlayerModel returning;  // the language chosen in an earlier run, the age not yet
  returning.chooseLang = true;
  returning.currentLang = GetParam().name;
  returning.firstStart = false;
  core::FileDataHelper::Save(platform::Application::Identifier(), returning);
  game_driver::GameDriver game(engine());
  platform::consent::ConsentSdk::SetMode(platform::consent::ConsentMode::Denied);
  platform::Time::setFrameLength(1.0f / 60);
  ASSERT_TRUE(platform::SceneManager::LoadScene(platform::content::ProjectSettings().scenes.front()));

  // The age screen, one year up, then DONE.
  const std::string age = Screen("Age/Panel/");
  ASSERT_TRUE(FramesUntil([&] { return ui_driver::WhyNotPressable(age + "BtnNext").empty(); }, 30));
  Wait(0.8f);
  Look(GetParam().code, "age");
  ASSERT_TRUE(Click(age + "BtnNext"));
  ASSERT_TRUE(Click(age + "BtnDone", 5));
  ASSERT_TRUE(FramesUntil([&] { return game.IsShown(Screen("Garage/BottomUI/Play")); }, 20));
  ASSERT_TRUE(game.SavedProfile()->chooseAge);
  Wait(2);
  core::UIManager::Instance->HidePopup();  // the arrival's daily reward or offer aside
  Wait(1);

  // The popups that come from elsewhere than the garage's buttons.
  ShowAndLook(&core::UIManager::Exit, "Exit/Panel/BtnOk", "exit");
  auto* offer = dynamic_cast<screens::UIAcceptChallenge*>(core::UIManager::Instance->AcceptChallenge.get());
  ASSERT_NE(offer, nullptr);
  offer->SetData(core::LEVEL_MODE::NONE, nullptr);  // the city's free-coin offer
  ShowAndLook(&core::UIManager::AcceptChallenge, "AcceptChallenge/Panel/BtnClose", "challenge-offer");
  auto* taxi = dynamic_cast<screens::UITaxiChallenge*>(core::UIManager::Instance->TaxiChallenge.get());
  ASSERT_NE(taxi, nullptr);
  level::LevelTaxi job;
  job.BaseGold = 1500;
  taxi->SetData(job);
  ShowAndLook(&core::UIManager::TaxiChallenge, "TaxiChallenge/Panel/BtnClose", "taxi-offer");
  auto* notice = dynamic_cast<screens::UIExamTutorial*>(core::UIManager::Instance->ExamTutorial.get());
  ASSERT_NE(notice, nullptr);
  notice->SetUpNotice(core::LEVEL_MODE::EXAM, false);
  ShowAndLook(&core::UIManager::ExamTutorial, "ExamTutorial/Panel/BtnClose", "mode-notice");

  // A level lost: the fail screen.
  ASSERT_TRUE(game.PlayLevel(core::LEVEL_MODE::ACADEMY, 1));
  level::LevelController::Instance->failType = core::FAIL_TYPE::CRASH;
  dynamic_cast<screens::UIIngame*>(core::UIManager::Instance->Ingame.get())->FailLevel();
  ASSERT_TRUE(FramesUntil([&] { return ui_driver::WhyNotPressable(Screen("Fail/Panel/Buttons/BtnReplay")).empty(); }, 20));
  Wait(1);
  Look(GetParam().code, "fail");
}

INSTANTIATE_TEST_SUITE_P(Languages, OffRoadScreensTest,
                         testing::Values(Tongue{"en", "English"}, Tongue{"es", "Spanish"}),
                         [](const testing::TestParamInfo<Tongue>& info) { return std::string(info.param.code); });

}  // namespace
