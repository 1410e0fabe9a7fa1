#include <gtest/gtest.h>

#include <vector>

#include "core/profile/PlayerModel.h"
#include "core/profile/SaveFile.h"
#include "core/profile/Utility.h"
#include "core/ui/ScreenRoles.h"
#include "core/ui/UIManager.h"
#include "platform/app/Application.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/fx/Vibration.h"
#include "platform/io/Files.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::SceneObject;
using platform::ui::CanvasGroup;

// A screen that answers its role while it exists, as the real screens do.
template <class Role>
class Answering : public core::PopupBase, public Role {
 public:
  // The base creation runs first, then the role is registered with this object as both the owning
  // component and the implementation. Until creation has run, the role has no answer from this
  // screen.
  void OnCreate() override {
    core::PopupBase::OnCreate();
    core::flow::Register<Role>(*this, *this);
  }
  void OnDestroy() override { core::flow::Unregister<Role>(*this); }
};

// Each notice is stored as its kind, the message and the sprite text joined without a separator,
// so "Red light" with "+sprite" becomes "alert Red light+sprite". Tests can therefore see whether
// the sprite was passed on.
class FakeHud : public Answering<core::HudScreenRole> {
 public:
  void ResetUI() override { notes.push_back("reset"); }
  void ShowNotification(const std::string& m, const std::string& s) override { notes.push_back("plain " + m + s); }
  void ShowNotificationALert(const std::string& m, const std::string& s) override { notes.push_back("alert " + m + s); }
  void ShowNotificationReward(const std::string& m, const std::string& s) override {
    notes.push_back("reward " + m + s);
  }
  void AnimUI(core::Animate animate) override { anims.push_back(animate); }
  std::vector<core::Animate> anims;
  std::vector<std::string> notes;
};

// Owns the event that tests invoke by hand: true stands for the overlay opening, false for it
// closing.
class FakeAds : public platform::Component, public core::AppOpenAdsRole {
 public:
  platform::Event<bool>& OnAppOpenLoad() override { return appOpen; }
  void set_inGarage(bool) override {}
  platform::Event<bool> appOpen;
};

// Shared log of the result and garage fakes, which write to it unchecked. A test must set it
// before those screens are used and reset it before its own vector goes away.
std::vector<std::string>* screenNotes = nullptr;

class FakeFail : public Answering<core::FailScreenRole> {
 public:
  void SetLevelData() override { screenNotes->push_back(owner().name() + " SetLevelData"); }
};

class FakeWin : public Answering<core::WinScreenRole> {
 public:
  void SetLevelData() override { screenNotes->push_back(owner().name() + " SetLevelData"); }
  // The two entries lie one game second apart, so a missing "stars end" reveals that the routine
  // was stopped along the way.
  platform::Routine StarAnimation() override {
    screenNotes->push_back("stars begin");
    co_await platform::WaitGameSeconds(1);
    screenNotes->push_back("stars end");
  }
};

class FakeGarage : public Answering<core::GarageScreenRole> {
 public:
  void ShowAcademyClear(const std::string& des, const std::string&, int coin) override {
    screenNotes->push_back("clear " + des + " " + std::to_string(coin));
  }
  void set_spamDisplayed(bool displayed) override { spamDisplayed = displayed; }
  bool spamDisplayed = false;
};

// A screen manager built in code: its first child holds the HUD and the loading screen; the
// driving controls' canvas sits beside it.
class UIManagerTest : public testing_support::EngineTest {
 protected:
  UIManagerTest() {
    platform::Application::SetScreenSize(1000, 500);
    platform::SceneManager::RegisterScene("Test", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Test");
    // Twenty frames make up a second, fine enough to check both sides of the quarter-second wait.
    platform::Time::setFrameLength(0.05f);
    engine().Frame();
    SceneObject* adsObject = SceneObject::Create("Ads");
    ads = adsObject->Attach<FakeAds>();
    // Registered before the manager is activated, so that the source can already be found when the
    // manager starts.
    core::flow::Register<core::AppOpenAdsRole>(*ads, *ads);

    SceneObject* root = SceneObject::Create("UIManager", nullptr, true);
    // The root stays off while the manager is attached and its fields are filled; switching it on
    // afterwards lets start-up see the HUD, the loading screen and the canvas.
    root->SetActive(false);
    root->rectTransform()->set_sizeOffset({1000, 500});
    SceneObject* screens = SceneObject::Create("Screens", root, true);
    SceneObject* hudObject = SceneObject::Create("Ingame", screens, true);
    hudObject->Attach<CanvasGroup>();
    hud = hudObject->Attach<FakeHud>();
    loading = SceneObject::Create("Loading", screens, true)->Attach<core::PopupBase>();
    canvas = SceneObject::Create("IngameCanvas", nullptr, true);
    canvas->Attach<CanvasGroup>();
    manager = root->Attach<core::UIManager>();
    manager->Ingame = hud;
    manager->Loading = loading;
    manager->IngameCanvas = canvas;
    root->SetActive(true);
    engine().RunFor(1.1f);  // the start-up canvas routine is over: the HUD is off, the canvas on
  }
  // The ads component was registered by hand, so the fixture also removes it by hand, while the
  // object still exists.
  ~UIManagerTest() override { core::flow::Unregister<core::AppOpenAdsRole>(*ads); }
  bool Active(const core::PopupBase* screen) const { return screen->owner().ownActive(); }
  // Plain pointers to components owned by their scene objects; they are valid only as long as
  // those objects are.
  FakeAds* ads;
  core::UIManager* manager;
  FakeHud* hud;
  core::PopupBase* loading;
  SceneObject* canvas;
};

TEST_F(UIManagerTest, TheAppOpenOverlayHidesAVisibleHudAndBringsItBackAfterAQuarterSecondOfRealTime) {
  hud->Show(true);
  loading->Hide(true);
  engine().RunFor(0.5f);
  ASSERT_TRUE(Active(hud));
  ASSERT_FALSE(Active(loading));
  platform::Time::setTimeScale(0);  // a full-screen ad pauses the game; the overlay still runs

  ads->appOpen.Invoke(true);
  // Records that the HUD was visible when the overlay came up. It decides whether closing the
  // overlay brings the HUD back, and is cleared once that is done.
  EXPECT_TRUE(manager->ingameActive);
  engine().RunFor(0.5f);
  EXPECT_FALSE(Active(hud));
  EXPECT_TRUE(Active(loading));

  ads->appOpen.Invoke(false);
  // At 0.2 s the 0.25 s wait is still running, so nothing has changed; another 0.5 s covers the
  // rest of it and the tweens, all at time scale 0.
  engine().RunFor(0.2f);
  EXPECT_TRUE(Active(loading));
  EXPECT_FALSE(Active(hud));
  engine().RunFor(0.5f);
  EXPECT_FALSE(Active(loading));
  EXPECT_TRUE(Active(hud));
  EXPECT_FALSE(manager->ingameActive);
}

TEST_F(UIManagerTest, TheAppOpenOverlayLeavesAHiddenHudHidden) {
  ASSERT_FALSE(Active(hud));
  manager->LoadingAds(true);
  EXPECT_FALSE(manager->ingameActive);
  engine().RunFor(0.5f);
  manager->LoadingAds(false);
  engine().RunFor(0.75f);
  EXPECT_FALSE(Active(loading));
  EXPECT_FALSE(Active(hud));
}

TEST_F(UIManagerTest, HandleVtcCanvasSwitchesTheDrivingCanvasAndTheHudTogether) {
  struct Case {
    bool active;
    bool interactable;
    float alpha;  // of both groups afterwards
    size_t anims;
  };
  // An active pair gets alpha 1 or 0 from the interactable flag but plays ShowIn either way; an
  // inactive pair plays nothing. The alpha column is not used for the inactive rows.
  const Case cases[] = {{true, true, 1, 1}, {true, false, 0, 1}, {false, true, 0, 0}, {false, false, 0, 0}};
  for (const Case& c : cases) {
    auto* canvasGroup = canvas->FindComponent<CanvasGroup>();
    auto* hudGroup = hud->FindComponent<CanvasGroup>();
    // Starting at 0.5, a value the manager sets in none of these cases, tells a group that was
    // left alone from one that was set to 0 or 1.
    canvasGroup->alpha = hudGroup->alpha = 0.5f;
    hud->anims.clear();
    manager->HandleVTCCanvas(c.active, c.interactable);
    EXPECT_EQ(canvas->ownActive(), c.active);
    EXPECT_EQ(Active(hud), c.active);
    // An inactive pair keeps its groups as they were.
    const float alpha = c.active ? c.alpha : 0.5f;
    EXPECT_FLOAT_EQ(canvasGroup->alpha, alpha);
    EXPECT_FLOAT_EQ(hudGroup->alpha, alpha);
    if (c.active) {
      EXPECT_EQ(canvasGroup->interactable, c.interactable);
      EXPECT_EQ(hudGroup->interactable, c.interactable);
    }
    ASSERT_EQ(hud->anims.size(), c.anims);
    if (c.anims > 0) {
      EXPECT_EQ(hud->anims[0], core::Animate::ShowIn);
    }
  }
}

TEST_F(UIManagerTest, GetUiFindsOnlyListedScreensOfTheType) {
  EXPECT_EQ(core::UIManager::GetUI<FakeHud>(), nullptr);  // the HUD joins the list at its first show
  EXPECT_EQ(core::UIManager::GetUI<core::UIToast>(), nullptr);
  EXPECT_EQ(core::UIManager::GetUI<core::PopupBase>(), loading);
  hud->Show(true);
  // The lookup works by the requested type, so the same HUD is found both as its concrete class
  // and through its role interface.
  EXPECT_EQ(core::UIManager::GetUI<FakeHud>(), hud);
  EXPECT_EQ(core::UIManager::GetUI<core::HudScreenRole>(), hud);
}

TEST_F(UIManagerTest, NotificationsReachTheHudAndOnlyTheAlertVibrates) {
  hud->Show(true);  // notices come while a level's HUD is up
  manager->ResetLevelUI();
  manager->ShowNotification("Slow down", "+sprite");
  EXPECT_TRUE(platform::Vibration::Recorded().empty());
  manager->ShowNotificationAlert("Red light", "+sprite");
  manager->ShowNotificationReward("Coins", "+sprite");
  // The plain notice arrives with its sprite text dropped, while the alert and the reward keep
  // theirs. The single vibration entry checked next comes from the alert.
  EXPECT_EQ(hud->notes,
            (std::vector<std::string>{"reset", "plain Slow down", "alert Red light+sprite", "reward Coins+sprite"}));
  EXPECT_EQ(platform::Vibration::Recorded(), (std::vector<int64_t>{100}));
}

// A save that cannot be written (a full disk, a read-only or removed folder) is told to the player
// once for each reason, again once saves work and then fail anew; play goes on and each save tries
// again.
TEST_F(UIManagerTest, AFailedSaveIsToldOncePerReason) {
  testing_support::TempDir dir;
  platform::Application::SetPersistentDataPath(dir.path());
  core::PlayerModel profile;
  manager->ResetLevelUI();
  // Removes the "reset" entry so that the comparison at the end holds only the save alerts.
  hud->notes.clear();
  {
    // The fault lasts until the end of the block. Two saves fail for the same reason here and give
    // one alert; the read-only failure below is a new reason and gives a second.
    platform::files::ScopedFault full(platform::files::FileOp::Write, ENOSPC);
    core::Utility::SaveGameData(profile);
    core::Utility::SaveGameData(profile);
  }
  {
    platform::files::ScopedFault readOnly(platform::files::FileOp::Open, EROFS);
    core::Utility::SaveGameData(profile);
  }
  // This success resets what has been told, so the disk-full failure after it is reported again as
  // the third alert.
  core::Utility::SaveGameData(profile);  // goes through
  {
    platform::files::ScopedFault full(platform::files::FileOp::Write, ENOSPC);
    core::Utility::SaveGameData(profile);
  }
  EXPECT_EQ(hud->notes, (std::vector<std::string>{"alert Progress could not be saved: No space left on device",
                                                  "alert Progress could not be saved: Read-only file system",
                                                  "alert Progress could not be saved: No space left on device"}));
  // The file written by the successful save is still there after the later failure.
  EXPECT_TRUE(platform::files::Exists(core::FileDataHelper::PathOf(platform::Application::Identifier())));
}

TEST_F(UIManagerTest, TheResultAndGarageOpenersRunTheScreensStepsAtTheirCallbacks) {
  std::vector<std::string> notes;
  screenNotes = &notes;
  SceneObject* screens = manager->owner().GetChild(0);
  // The type cannot be deduced from the name argument, hence the explicit make.operator()<T>
  // calls. Each object is switched off before its screen is attached, so the opener's show is what
  // first activates it.
  auto make = [&]<typename T>(const char* name) {
    SceneObject* object = SceneObject::Create(name, screens, true);
    object->SetActive(false);
    return object->Attach<T>();
  };
  auto* complete = make.operator()<FakeWin>("Complete");
  auto* fail = make.operator()<FakeFail>("Fail");
  auto* garage = make.operator()<FakeGarage>("Garage");
  manager->Complete = complete;
  manager->Fail = fail;
  manager->Garage = garage;

  hud->Show(true);
  engine().RunFor(0.5f);
  manager->CompleteGame();
  EXPECT_TRUE(notes.empty());  // the start action waits for the tween to start
  engine().RunFor(0.5f);
  EXPECT_EQ(notes, (std::vector<std::string>{"Complete SetLevelData", "stars begin"}));
  EXPECT_FALSE(Active(hud));
  complete->owner().SetActive(false);  // the star animation lives on the manager, not the screen
  // Longer than the routine's one-second wait, so the ending must have been logged although its
  // screen is off.
  engine().RunFor(1.1f);
  EXPECT_EQ(notes.back(), "stars end");

  notes.clear();
  manager->FailGame();
  engine().RunFor(0.5f);
  EXPECT_EQ(notes, (std::vector<std::string>{"Fail SetLevelData"}));
  manager->ResumeGame();
  engine().RunFor(0.5f);
  EXPECT_FALSE(Active(fail));
  EXPECT_TRUE(Active(hud));

  notes.clear();
  // Puts the loading screen up so that the garage opener has something to hide.
  loading->Show(true);
  engine().RunFor(0.5f);
  manager->InitGarageClearMode("Academy", "thumb", 300);
  // The flag is set directly by the call, whereas the clear message waits for the show's callback,
  // which needs frames to run.
  EXPECT_TRUE(garage->spamDisplayed);
  EXPECT_TRUE(notes.empty());
  engine().RunFor(0.5f);
  EXPECT_EQ(notes, (std::vector<std::string>{"clear Academy 300"}));
  EXPECT_FALSE(Active(loading));
  EXPECT_TRUE(Active(garage));
  // The vector is local to this test, so the pointer must not outlive it.
  screenNotes = nullptr;
}

}  // namespace

namespace {

// Registers its role at creation like the other fakes but has no OnDestroy of its own; the lookup
// after DestroyNow still finds nothing, so the registry does not return a destroyed owner.
class FakeLoadingCard : public core::PopupBase, public core::LoadingLevelRole {
 public:
  void OnCreate() override {
    core::PopupBase::OnCreate();
    core::flow::Register<core::LoadingLevelRole>(*this, *this);
  }
  void LoadScene() override { calls.push_back("LoadScene"); }
  void NotLoadScene() override { calls.push_back("NotLoadScene"); }
  void LoadOpenWorld() override { calls.push_back("LoadOpenWorld"); }
  std::vector<std::string> calls;
};

TEST_F(UIManagerTest, TheLoadingCardsOperationsReachTheCardRegisteredForTheRole) {
  core::UIManager& flowScreens = *manager;
  flowScreens.LoadingLevelLoadScene();  // no card yet: nothing happens
  SceneObject* object = SceneObject::Create("LoadingLevel", manager->owner().GetChild(0), true);
  auto* card = object->Attach<FakeLoadingCard>();
  manager->LoadingLevel = card;
  bool shown = false;
  // The callback arrives once the card is shown. The three operations that follow are forwarded to
  // it directly, in call order, with no frames in between.
  flowScreens.ShowLoadingLevel([&] { shown = true; });
  engine().RunFor(0.5f);
  ASSERT_TRUE(shown);
  flowScreens.LoadingLevelLoadScene();
  flowScreens.LoadingLevelNotLoadScene();
  flowScreens.LoadingLevelLoadOpenWorld();
  EXPECT_EQ(card->calls, (std::vector<std::string>{"LoadScene", "NotLoadScene", "LoadOpenWorld"}));

  // Destroys the object immediately, which also ends the card pointer's validity; it must not be
  // read below.
  platform::DestroyNow(object);
  EXPECT_EQ(core::flow::Find<core::LoadingLevelRole>(), nullptr);
  flowScreens.LoadingLevelLoadScene();  // the card is gone: nothing happens, nothing dangles
}

}  // namespace
