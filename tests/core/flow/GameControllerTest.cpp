/*
 * Drives the game flow controller on a simulated engine and checks what it asks of the services,
 * screens, music and profile around it. Start builds a small base scene and runs one frame, so
 * that the controller has its profile; a test then calls the flow and advances engine time. The
 * doubles register under the roles the flow looks up and write down the calls they get. Whatever
 * the start-up reads, such as a stored profile, the clock or the memory size, has to be set before
 * Start. Tests that start several controllers destroy the single-instance objects between passes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <climits>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/audio/AudioController.h"
#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "core/flow/Services.h"
#include "core/profile/Utility.h"
#include "core/scenes/SceneHelper.h"
#include "core/ui/ScreenRoles.h"
#include "core/ui/UIManager.h"
#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Application;
using platform::Clock;
using platform::SceneObject;
using platform::serial::DateTime;

// A text that does not parse fails the test and names the text, but the helper still returns a
// default time and the test goes on.
core::DateTime At(const char* text) {
  core::DateTime out;
  EXPECT_TRUE(Clock::Parse(text, out)) << text;
  return out;
}

// Records what the flow asks of the later services.
class Recorder : public platform::Component,
                 public core::flow::AnalyticsRole,
                 public core::flow::ConsentRole,
                 public core::flow::AdsRole {
 public:
  // Kept in call order, so a test can compare the whole list or look at the last entry. Arguments
  // are part of the text, as in "Level_Fail 4".
  std::vector<std::string> calls;
  // The completion is held rather than run, which lets a test decide when the remote side answers,
  // or that it never does.
  std::function<void()> pulseDone;
  bool loaded = false;
  bool garage = true;

  // One component fills three roles, so each role is registered separately before the controller
  // looks for it.
  void OnCreate() override {
    core::flow::Register<core::flow::AnalyticsRole>(*this, *this);
    core::flow::Register<core::flow::ConsentRole>(*this, *this);
    core::flow::Register<core::flow::AdsRole>(*this, *this);
  }
  void Note(std::string what) { calls.push_back(std::move(what)); }
  // Compares whole entries, not prefixes: "LoadMrec" alone would not count "LoadMrec Mrec_Daily".
  int Count(const std::string& what) const { return static_cast<int>(std::count(calls.begin(), calls.end(), what)); }

  void InitPulse(std::function<void()> onSuccess) override {
    Note("InitPulse");
    pulseDone = std::move(onSuccess);
  }
  void ClickButton(std::string_view name, int level) override { Note(std::string(name) + " " + std::to_string(level)); }
  // The continuation runs inside the call, so consent adds no delay of its own to the measured
  // times.
  void DOGatherConsent(std::function<void()> then) override {
    Note("Consent");
    then();
  }
  void InitSplashInter() override { Note("InitSplashInter"); }
  void InitPrimoAds() override { Note("InitPrimoAds"); }
  void LoadMrec(std::string_view mrec) override { Note("LoadMrec " + std::string(mrec)); }
  void HideMrec() override { Note("HideMrec"); }
  bool gameLoaded() const override { return loaded; }
  void set_gameLoaded(bool value) override { loaded = value; }
  bool inGarage() const override { return garage; }
  bool useSmallBanner() const override { return false; }
  void ShowSmallBanner() override { Note("ShowSmallBanner"); }
  // In seconds. The banner test below measures its refresh against this value.
  float TimeLoadNative() const override { return 30; }
  // The panel's object name goes into the entry, so a count also tells which panel was asked for.
  void RequestNative(std::string_view native, SceneObject& panel) override {
    Note("RequestNative " + std::string(native) + " " + panel.name());
  }
};

// A screen of the screen manager that counts its animated shows and notes when it last opened.
class Screen : public core::PopupBase {
 public:
  // The time is overwritten at each enabling, so it belongs to the latest opening; -1 means the
  // screen was never enabled.
  void OnEnable() override {
    core::PopupBase::OnEnable();
    openedAt = platform::Time::time();
  }
  // Counts only and does not call the base version. Activating the object directly leaves the
  // count alone, which separates a show by the flow from a mere SetActive.
  void ShowStart() override { ++shows; }
  int shows = 0;
  float openedAt = -1;
};

// The loading card's and the garage's sides of the screen manager.
class LoadingCard : public Screen, public core::LoadingLevelRole {
 public:
  void OnCreate() override {
    Screen::OnCreate();
    core::flow::Register<core::LoadingLevelRole>(*this, *this);
  }
  // Pairs with the registration in OnCreate, so that the role does not go on naming a destroyed
  // card.
  void OnDestroy() override { core::flow::Unregister<core::LoadingLevelRole>(*this); }
  void LoadScene() override { calls.push_back("LoadScene"); }
  void NotLoadScene() override { calls.push_back("NotLoadScene"); }
  void LoadOpenWorld() override { calls.push_back("LoadOpenWorld"); }
  // Holds which of the three load requests came, in order. Tests clear it before a pass to check
  // for exactly one request.
  std::vector<std::string> calls;
};

class GarageScreen : public Screen, public core::GarageScreenRole {
 public:
  void OnCreate() override {
    Screen::OnCreate();
    core::flow::Register<core::GarageScreenRole>(*this, *this);
  }
  void OnDestroy() override { core::flow::Unregister<core::GarageScreenRole>(*this); }
  // The second text is dropped; a call with "Academy cleared", "thumb" and 500 is kept as "Academy
  // cleared 500".
  void ShowAcademyClear(const std::string& des, const std::string&, int coin) override {
    cleared.push_back(des + " " + std::to_string(coin));
  }
  void set_spamDisplayed(bool) override {}
  std::vector<std::string> cleared;
};

class GameControllerTest : public testing_support::EngineTest {
 protected:
  // The clock set by SetUtcNow is shared by the whole process, so it is put back here or the next
  // test would inherit a fixed time.
  ~GameControllerTest() override { Clock::Reset(); }

  // A stored profile for the next start.
  static void Store(const std::function<void(core::PlayerModel&)>& edit) {
    core::PlayerModel profile;
    // Set before edit runs, so a test can still turn the flag back on for its own profile.
    profile.firstStart = false;
    edit(profile);
    core::Utility::SaveGameData(profile);
  }
  // The base scene's managers; the controller starts on the next frame. Without the services
  // the base scene has neither the later services nor the screens.
  core::GameController& Start(bool withServices = true) {
    // The garage scene is a builder that creates a single object, enough for the flow to load it
    // by name.
    platform::SceneManager::RegisterScene("2_GarageScene", [](platform::Scene&) { SceneObject::Create("Garage"); });
    auto* root = SceneObject::Create("GameController");
    if (withServices) recorder = SceneObject::Create("Services")->Attach<Recorder>();
    // The screens outlive a controller that a test destroys. A second Start in the same test
    // therefore reuses them instead of building another screen manager.
    if (withServices && !core::UIManager::Instance) BuildScreens();
    audio = SceneObject::Create("AudioController")->Attach<core::AudioController>();
    audio->background = platform::ResourceStore::Load<platform::AudioClip>("audio/background");
    SceneObject::Create("SceneHelper")->Attach<core::SceneHelper>();
    // Attached after the services, screens and audio, so they are in place when the start-up runs
    // in the frame below. Once that frame has passed, Player() can be used.
    auto* controller = root->Attach<core::GameController>();
    engine().Frame();
    return *controller;
  }
  // Dereferences without a check, so it is valid only after Start, while the controller lives.
  core::PlayerModel& Player() { return *core::GameController::Instance->_player; }

  // The screen manager with the screens the flow opens, all hidden but the start-up loading.
  void BuildScreens() {
    SceneObject* root = SceneObject::Create("UIManager", nullptr, true);
    // The root stays inactive until the screen fields of the manager are filled, so the manager
    // first becomes active with its screens already known.
    root->SetActive(false);
    SceneObject* holder = SceneObject::Create("Screens", root, true);
    auto* manager = root->Attach<core::UIManager>();
    manager->Language = language = AddScreen(*holder, "Language");
    manager->Age = age = AddScreen(*holder, "Age");
    manager->Garage = garage = AddScreen<GarageScreen>(*holder, "Garage");
    manager->Loading = loading = AddScreen(*holder, "Loading");
    manager->LoadingLevel = card = AddScreen<LoadingCard>(*holder, "LoadingLevel");
    manager->Complete = complete = AddScreen(*holder, "Complete");
    manager->Fail = fail = AddScreen(*holder, "Fail");
    root->SetActive(true);
  }
  // The name given here is the one FirstScreensOpen reports, so the expected texts in the tests
  // must match it.
  template <typename T = Screen>
  static T* AddScreen(SceneObject& holder, const char* name) {
    return SceneObject::Create(name, &holder, true)->Attach<T>();
  }
  // Reads the screen's own flag and not that of its parents.
  static bool Open(const Screen* screen) { return screen->owner().ownActive(); }
  // Which of the first-start screens and the garage are open, as "Language Age Garage" would be.
  std::string FirstScreensOpen() const {
    std::string open;
    // The order is fixed and every open screen is added, so a result of just "Age" also proves
    // that the language screen and the garage are closed.
    for (const Screen* s : {language, age, static_cast<Screen*>(garage)}) {
      if (Open(s)) open += (open.empty() ? "" : " ") + s->owner().name();
    }
    return open;
  }
  // Switches the objects off directly, without the screens' own hiding, to give the next step a
  // known start.
  void HideScreens() {
    for (Screen* s : std::initializer_list<Screen*>{language, age, garage, loading, card, complete, fail}) {
      s->owner().SetActive(false);
    }
  }

  // What the music source has been asked to play.
  std::vector<std::string> MusicPlayed() {
    std::vector<std::string> clips;
    // Only plays from the music source count; a sound effect played from another source in the
    // same time is left out.
    for (const platform::AudioEvent& e : engine().System<platform::AudioSystem>().recorder()->plays()) {
      if (e.from == audio->MusicSource.get()) clips.push_back(e.clip);
    }
    return clips;
  }

  // Replaced by each Start with services, and left null by a test that only calls Start(false).
  Recorder* recorder = nullptr;
  core::AudioController* audio = nullptr;
  Screen* language = nullptr;
  Screen* age = nullptr;
  GarageScreen* garage = nullptr;
  Screen* loading = nullptr;
  LoadingCard* card = nullptr;
  Screen* complete = nullptr;
  Screen* fail = nullptr;
};

TEST_F(GameControllerTest, QualityFollowsTheDeviceMemory) {
  // Each limit is tested from both sides and belongs to the higher level: 3999 gives 0, 4000 gives
  // 1.
  const std::pair<int, int> cases[] = {{3999, 0}, {4000, 1}, {7999, 1}, {8000, 2}, {11999, 2}, {12000, 3}};
  for (auto [memory, quality] : cases) EXPECT_EQ(core::GameController::QualityForMemory(memory), quality) << memory;
}

TEST_F(GameControllerTest, TheFirstStartPicksTheQualityAndSavesTwice) {
  // 8000 lies exactly on the limit for level 2, while the engine is set to 0, so the change can be
  // seen.
  Application::SetSystemMemorySizeMb(8000);
  Application::SetQualityLevel(0);
  Start();
  EXPECT_EQ(Player().quality, 2);
  EXPECT_EQ(Application::QualityLevel(), 2);
  EXPECT_EQ(Application::TargetFrameRate(), 60);
  EXPECT_EQ(log().Count("[FileData] Save Done: "), 2);  // the new profile, then its quality
  EXPECT_TRUE(log().Contains("[LoadData] Error "));
  // Four seconds cover the waits of the start-up, so a late extra save would show in the count.
  engine().RunFor(4);
  EXPECT_EQ(log().Count("[FileData] Save Done: "), 2);
}

TEST_F(GameControllerTest, ALaterStartKeepsTheStoredQuality) {
  Store([](core::PlayerModel& p) { p.quality = 0; });
  // This much memory would give level 3, so a quality that stays 0 shows that the stored value was
  // not chosen anew.
  Application::SetSystemMemorySizeMb(16000);
  // Store has just saved a profile itself. Clearing the log makes the zero count below speak of
  // the start alone.
  log().Clear();
  Start();
  EXPECT_EQ(Player().quality, 0);
  EXPECT_TRUE(log().Contains("Load data success"));
  EXPECT_EQ(log().Count("[FileData] Save Done: "), 0);
}

// The roll compares dates, not elapsed hours: two seconds across midnight move day 3 to 4 and
// clear dailyReward, while almost a full day within one date changes nothing. The reward must also
// have been taken.
TEST_F(GameControllerTest, TheDailyRollCountsUtcCalendarDays) {
  struct Case {
    const char* claim;
    const char* now;
    bool taken;
    int dayLogin;
    bool dailyReward;
  };
  const Case cases[] = {
      {"2025-03-01T23:59:59", "2025-03-02T00:00:01", true, 4, false},   // across midnight
      {"2025-03-01T00:00:01", "2025-03-01T23:59:59", true, 3, true},    // same day
      {"2025-03-01T12:00:00", "2025-03-09T08:00:00", true, 4, false},   // many days later: one step
      {"2025-03-01T12:00:00", "2025-03-09T08:00:00", false, 3, false},  // not taken
      {"2025-03-05T12:00:00", "2025-03-01T08:00:00", true, 3, true},    // clock behind the claim
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.claim) + " -> " + c.now);
    Store([&](core::PlayerModel& p) {
      p.dayLogin = 3;
      p.dailyReward = c.taken;
      p.lastDailyClaim = At(c.claim);
    });
    // Must come before Start, because the roll happens during the start-up.
    Clock::SetUtcNow(At(c.now));
    core::GameController& controller = Start();
    EXPECT_EQ(Player().dayLogin, c.dayLogin);
    EXPECT_EQ(Player().dailyReward, c.dailyReward);
    // Not saved by the roll: the file still holds the old day.
    std::shared_ptr<core::RemoteConfig> config;
    EXPECT_EQ(core::Utility::LoadGameData(config)->dayLogin, 3);
    // A controller left alive would make the next one a duplicate, which neither starts nor loads
    // the profile stored for the next case.
    platform::DestroyNow(&controller.owner());
    platform::DestroyNow(&recorder->owner());
    platform::DestroyNow(&core::SceneHelper::instance->owner());
  }
}

TEST_F(GameControllerTest, TheStartUpRunsItsStepsInOrderWithItsWaits) {
  core::GameController& controller = Start();
  controller.logDebug = true;
  engine().Frame();  // the social SDK completes on the main loop
  EXPECT_TRUE(log().Contains("[Social] Init social Completed"));
  // InitPulse is due after about 0.35 s, so 0.3 s falls just short of it and the next 0.1 s passes
  // it.
  engine().RunFor(0.3f);
  EXPECT_EQ(recorder->Count("InitPulse"), 0);  // 0.1 s + 0.25 s
  engine().RunFor(0.1f);
  EXPECT_EQ(recorder->Count("InitPulse"), 1);
  // With no completion the wait ends near 0.35 + 2.5 = 2.85 s. The run stands near 2.7 s after
  // this step and near 3.0 s after the next.
  engine().RunFor(2.3f);
  EXPECT_EQ(recorder->Count("Consent"), 0);
  engine().RunFor(0.3f);
  EXPECT_EQ(recorder->Count("Consent"), 1);  // the 2.5 s wait ran out
  engine().RunFor(0.2f);
  EXPECT_EQ(recorder->Count("InitSplashInter"), 1);
}

TEST_F(GameControllerTest, CheckUpdateRunsOnceWhicheverComesFirst) {
  struct Case {
    const char* name;
    float completionAt;  // seconds after start; below 0: never
  };
  // The wait ends near 2.85 s, so a completion at 1 s comes before it and one at 5 s after it.
  for (const Case& c : {Case{"remote first", 1.0f}, Case{"wait first", 5.0f}, Case{"no completion", -1}}) {
    SCOPED_TRACE(c.name);
    core::GameController& controller = Start();
    if (c.completionAt >= 0) {
      engine().RunFor(c.completionAt);
      // Calling an empty function would throw, so the test stops here if InitPulse has not handed
      // over its completion yet.
      ASSERT_TRUE(recorder->pulseDone);
      recorder->pulseDone();
    }
    // Long enough for the wait to run out in all three cases; a second check would then show as a
    // second consent.
    engine().RunFor(8);
    EXPECT_EQ(recorder->Count("Consent"), 1);
    EXPECT_EQ(recorder->Count("InitSplashInter"), 1);
    EXPECT_TRUE(controller.checkingUpdate);
    platform::DestroyNow(&controller.owner());
    platform::DestroyNow(&recorder->owner());
    platform::DestroyNow(&core::SceneHelper::instance->owner());
  }
}

TEST_F(GameControllerTest, AnOfflineStartGathersConsentAgainWhenTheNetworkComes) {
  // Set before Start, so the flow begins offline and takes its first consent without starting the
  // ads.
  Application::SetInternetReachability(platform::NetworkReachability::NotReachable);
  core::GameController& controller = Start();
  EXPECT_FALSE(controller.isNetWork);
  engine().RunFor(5);
  EXPECT_EQ(recorder->Count("Consent"), 1);
  EXPECT_EQ(recorder->Count("InitPrimoAds"), 0);
  Application::SetInternetReachability(platform::NetworkReachability::ViaCarrierDataNetwork);
  // One frame is enough, because the flow notices the returning network by itself without being
  // called.
  engine().Frame();
  EXPECT_TRUE(controller.isNetWork);
  EXPECT_EQ(recorder->Count("Consent"), 2);
  engine().RunFor(1);
  // A second loss and return must change nothing: the repeated consent and the start of the ads
  // happen once per run.
  Application::SetInternetReachability(platform::NetworkReachability::NotReachable);
  engine().RunFor(1);
  Application::SetInternetReachability(platform::NetworkReachability::ViaLocalAreaNetwork);
  engine().RunFor(1);
  EXPECT_EQ(recorder->Count("Consent"), 2);
  EXPECT_EQ(recorder->Count("InitPrimoAds"), 1);
  EXPECT_EQ(recorder->Count("InitSplashInter"), 1);
}

TEST_F(GameControllerTest, GetUserInfoRoutesTheFirstStartScreens) {
  struct Case {
    bool chooseLang, chooseAge, firstLoad;
    const char* screen;
  };
  // A missing language wins over a missing age, and firstLoad skips the age question: with the
  // language chosen and no age, false leads to "Age" and true to "Garage".
  const Case cases[] = {
      {false, false, false, "Language"}, {false, true, false, "Language"}, {true, false, false, "Age"},
      {true, true, false, "Garage"},     {true, false, true, "Garage"},
  };
  core::GameController& controller = Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    HideScreens();
    // Music is stopped and muted so that GetUserInfo has to both start the clip and raise the
    // volume again.
    audio->StopMusic();
    audio->MusicSource->volume = 0;
    // The source may have played during earlier steps, so only the growth by one is checked.
    const size_t playedBefore = MusicPlayed().size();
    Player().chooseLang = c.chooseLang;
    Player().chooseAge = c.chooseAge;
    controller.firstLoad = c.firstLoad;
    controller.GetUserInfo();
    EXPECT_EQ(FirstScreensOpen(), c.screen);
    // The menu music, at its full volume again.
    EXPECT_EQ(MusicPlayed().size(), playedBefore + 1);
    EXPECT_EQ(MusicPlayed().back(), "audio/background");
    EXPECT_GT(audio->MusicSource->volume, 0);
  }
}

TEST_F(GameControllerTest, ARunThatShowedTheLanguageScreenNeverShowsTheAgeScreen) {
  core::GameController& controller = Start();
  controller.GetUserInfo();  // no language yet
  engine().RunFor(0.5f);
  Player().chooseLang = true;  // the language screen finishes; the age is still unknown
  // In the routing table the same choices lead to the age screen while firstLoad is false. Here
  // the earlier language screen of this run sends the player on to the garage.
  controller.GetUserInfo();
  engine().RunFor(0.5f);
  EXPECT_EQ(language->shows, 1);
  EXPECT_EQ(age->shows, 0);
  EXPECT_EQ(garage->shows, 1);
  EXPECT_EQ(FirstScreensOpen(), "Garage");
}

TEST_F(GameControllerTest, InitGameStartsTheBannerOncePerRun) {
  core::GameController& controller = Start();
  // Plain objects are enough as panels, since the flow only switches them and passes them on.
  controller.bannerAd = SceneObject::Create("BannerAd");
  controller.bannerSmallAd = SceneObject::Create("BannerSmallAd");
  controller.InitGame();
  engine().RunFor(0.5f);
  controller.InitGame();
  engine().RunFor(0.5f);
  EXPECT_TRUE(recorder->loaded);
  EXPECT_EQ(recorder->Count("RequestNative Native_Banner BannerAd"), 1);
  EXPECT_EQ(garage->shows, 2);
  EXPECT_FALSE(controller.bannerSmallAd->ownActive());
  // The run stands near 0.5 + 0.5 + 28 = 29 s here, short of the 30 s period; the 2 s below take
  // it to about 31 s. The second InitGame did not start another cycle.
  engine().RunFor(28);
  EXPECT_EQ(recorder->Count("RequestNative Native_Banner BannerAd"), 1);
  engine().RunFor(2);  // the refresh period has passed
  EXPECT_EQ(recorder->Count("RequestNative Native_Banner BannerAd"), 2);
}

TEST_F(GameControllerTest, CallsBeforeTheProfileIsLoadedDoNothing) {
  auto* holder = SceneObject::Create("Early");
  auto* early = holder->Attach<core::GameController>();
  // Disabled before any frame has run, so the start-up cannot load a profile.
  early->set_enabled(false);  // its start-up has not run: no profile yet
  // Stops the test if a profile exists after all, as the calls below would then prove nothing.
  ASSERT_EQ(early->_player, nullptr);
  early->GetUserInfo();
  early->StartOpenWorld();
  EXPECT_FALSE(early->isRunning);
}

TEST_F(GameControllerTest, StartOpenWorldAlwaysGoesToTheFirstOpenWorldLevel) {
  core::GameController& controller = Start();
  // Mode, level and challenge flag all start away from the values expected at the end, so each
  // reset can be seen.
  Player().currentMode = static_cast<int>(core::LEVEL_MODE::TAXI);
  Player().currentLevel = 7;
  controller.openWorldChallenge = true;
  garage->Show(false);
  // Drops what the start-up recorded, so the comparison below proves that LoadMrec is the only
  // service call.
  recorder->calls.clear();
  controller.StartOpenWorld();
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"LoadMrec Mrec_Start_Level"});
  EXPECT_FALSE(Open(garage));
  EXPECT_TRUE(Open(card));
  // The card is already open, but the scene is requested only when its show completes; the profile
  // is checked after that too.
  EXPECT_TRUE(card->calls.empty());
  engine().RunFor(0.5f);  // the card's show completes
  EXPECT_EQ(Player().currentLevel, 1);
  EXPECT_EQ(Player().currentMode, static_cast<int>(core::LEVEL_MODE::OPENWORLD));
  EXPECT_TRUE(controller.isRunning);
  EXPECT_TRUE(controller.loadOpenWorld);
  EXPECT_FALSE(controller.openWorldChallenge);
  EXPECT_EQ(card->calls, std::vector<std::string>{"LoadOpenWorld"});
}

TEST_F(GameControllerTest, StartLevelLoadsTheLevelSceneUnlessItIsLoaded) {
  core::GameController& controller = Start();
  // Both passes use one controller, and the card's list is emptied each time so that a pass must
  // produce exactly one request.
  for (bool sameScene : {false, true}) {
    card->calls.clear();
    controller.StartLevel(sameScene);
    EXPECT_TRUE(controller.isRunning);
    EXPECT_TRUE(Open(card));
    engine().RunFor(0.5f);
    EXPECT_EQ(card->calls, std::vector<std::string>{sameScene ? "NotLoadScene" : "LoadScene"});
  }
}

TEST_F(GameControllerTest, BackGarageOpensTheGarageOnceItsSceneIsLoaded) {
  core::GameController& controller = Start();
  Player().firstStart = false;
  controller.isRunning = true;
  HideScreens();
  controller.BackGarage();
  EXPECT_FALSE(controller.isRunning);
  EXPECT_TRUE(Open(loading));
  EXPECT_FALSE(Open(garage));
  EXPECT_EQ(recorder->calls.back(), "HideMrec");
  // Waits for the event instead of a fixed time, with 5 s as the limit. The loading screen may
  // still be open at that moment, so its closing is checked half a second later.
  engine().RunUntil([&] { return Open(garage); }, 5);
  EXPECT_NE(platform::SceneManager::GetSceneByName("2_GarageScene"), nullptr);
  EXPECT_EQ(recorder->Count("LoadMrec Mrec_Daily"), 1);
  engine().RunFor(0.5f);
  EXPECT_FALSE(Open(loading));
  EXPECT_TRUE(garage->cleared.empty());
  // Takes the same way back but ends with the clear message, which the plain BackGarage before it
  // must not show.
  controller.BackGarageClearMode("Academy cleared", "thumb", 500);
  engine().RunFor(5);
  EXPECT_EQ(garage->cleared, std::vector<std::string>{"Academy cleared 500"});
}

TEST_F(GameControllerTest, AFailedGarageLoadLeavesTheLoadingScreen) {
  core::GameController& controller = Start();
  // The load is refused at its start, so it never completes and the step that opens the garage is
  // not reached.
  platform::SceneManager::InjectLoadStartFailure("2_GarageScene");
  HideScreens();
  controller.BackGarage();
  engine().RunFor(5);
  EXPECT_TRUE(Open(loading));
  EXPECT_EQ(loading->shows, 1);
  EXPECT_EQ(garage->shows, 0);
  EXPECT_FALSE(Open(garage));
}

// A waiting screen that shows its interstitial for one second.
class SlowInter : public platform::Component, public core::flow::InterScreenRole {
 public:
  // The placement is noted at once and the continuation a second later, so a test can look at the
  // flow while the interstitial is up.
  void ShowInter(std::string_view placement, bool, std::function<void()> then) override {
    shown = placement;
    CallLater("close", 1.0f, std::move(then));
  }
  std::string shown;
};

TEST_F(GameControllerTest, TheResultScreensOpenAfterTheWaitAndTheInterstitial) {
  core::GameController& controller = Start();
  Player().currentLevel = 4;
  const float start = platform::Time::time();
  controller.CompleteGame();
  // Without an interstitial the screen is due after 0.6 s: still closed at 0.5 s, open at 0.7 s.
  engine().RunFor(0.5f);
  EXPECT_EQ(recorder->Count("Level_Complete 4"), 0);
  EXPECT_FALSE(Open(complete));
  engine().RunFor(0.2f);
  ASSERT_EQ(recorder->Count("Level_Complete 4"), 1);
  ASSERT_TRUE(Open(complete));
  // The tolerance allows for the opening falling on a whole frame.
  EXPECT_NEAR(complete->openedAt - start, 0.6f, 0.02f);
  EXPECT_FALSE(Open(fail));

  // Needs no registration: the flow finds the role on the controller's own object. It is attached
  // only now, so the completion above ran without it.
  auto* inter = controller.owner().Attach<SlowInter>();
  const float failStart = platform::Time::time();
  controller.FailGame();
  // The wait of 0.6 s and the interstitial of 1 s add up to 1.6 s; 1.5 s is just before that, and
  // 1.7 s after it.
  engine().RunFor(1.5f);
  EXPECT_EQ(inter->shown, "Level_Fail");
  EXPECT_EQ(recorder->Count("Level_Fail 4"), 0);
  EXPECT_FALSE(Open(fail));
  engine().RunFor(0.2f);
  ASSERT_EQ(recorder->Count("Level_Fail 4"), 1);
  ASSERT_TRUE(Open(fail));
  EXPECT_NEAR(fail->openedAt - failStart, 1.6f, 0.02f);
}

TEST_F(GameControllerTest, WithoutTheLaterServicesTheStartUpStillRuns) {
  // Neither Recorder nor screens exist here, so the recorder and screen fields are null and must
  // not be used.
  core::GameController& controller = Start(false);
  engine().RunFor(5);
  EXPECT_TRUE(controller.checkingUpdate);
  controller.GetUserInfo();
  controller.StartLevel(false);
  controller.BackGarage();
  controller.HandleCame(true, false);
  controller.CompleteGame();
  engine().RunFor(5);
  // StartLevel sets the flag even without a card to show, and BackGarage clears it again.
  EXPECT_FALSE(controller.isRunning);
  EXPECT_NE(platform::SceneManager::GetSceneByName("2_GarageScene"), nullptr);
}

// Both camera doubles have empty bodies, because the test only looks at whether they are enabled.
class Orbit : public platform::Component, public core::flow::OrbitCameraRole {};
class Follow : public platform::Component, public core::flow::FollowCameraRole {};

TEST_F(GameControllerTest, HandleCameSwitchesTheCamerasOfTheTaggedCamera) {
  core::GameController& controller = Start();
  auto* camera = SceneObject::Create("Main Camera");
  // The tag is how the flow finds the camera; the test never assigns mainCam itself.
  camera->set_tag("MainCamera");
  auto* orbit = camera->Attach<Orbit>();
  auto* follow = camera->Attach<Follow>();
  // The first flag drives the orbit camera and the second the follow camera.
  controller.HandleCame(false, true);
  EXPECT_EQ(controller.mainCam.get(), camera);
  EXPECT_FALSE(orbit->enabled());
  EXPECT_TRUE(follow->enabled());
  controller.HandleCame(true, false);
  EXPECT_TRUE(orbit->enabled());
  EXPECT_FALSE(follow->enabled());
}

TEST_F(GameControllerTest, ShowNativeBannerPicksThePanelOfThePlace) {
  struct Case {
    bool garage, adsOn, network, value;
    bool bannerAd, bannerSmallAd;
  };
  // In these cases a panel opens only when ads, network and value are all on; inGarage then picks
  // bannerAd, otherwise bannerSmallAd. With one of the three off, both stay closed.
  const Case cases[] = {
      {true, true, true, true, true, false},    {false, true, true, true, false, true},
      {true, true, true, false, false, false},  {true, false, true, true, false, false},
      {false, true, false, true, false, false},
  };
  core::GameController& controller = Start();
  controller.bannerAd = SceneObject::Create("BannerAd");
  controller.bannerSmallAd = SceneObject::Create("BannerSmallAd");
  // The panels carry over from case to case, so the second case also proves that the garage panel
  // is switched off when the small one opens.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.garage << c.adsOn << c.network << c.value);
    recorder->garage = c.garage;
    // The interstitial switch of the remote config governs the banner as well.
    controller.remoteConfig->ShowInter = c.adsOn;
    Application::SetInternetReachability(c.network ? platform::NetworkReachability::ViaLocalAreaNetwork
                                                   : platform::NetworkReachability::NotReachable);
    controller.set_ShowNativeBanner(c.value);
    EXPECT_EQ(controller.bannerAd->ownActive(), c.bannerAd);
    EXPECT_EQ(controller.bannerSmallAd->ownActive(), c.bannerSmallAd);
  }
}

}  // namespace

namespace {

// The base scene's catalogue with `cars`.
SceneObject* AddCatalogue(core::CarData& cars) {
  auto* data = SceneObject::Create("DataManager");
  // Inactive until cars is set, so the manager first wakes with its catalogue. It keeps a pointer
  // only, so the caller's CarData must outlive it.
  data->SetActive(false);
  data->Attach<core::DataManager>()->cars = &cars;
  data->SetActive(true);
  return data;
}

TEST_F(GameControllerTest, ADuplicateControllerNeitherStartsNorTakesTheCatalogue) {
  core::CarData cars;
  cars.listCars.resize(2);
  AddCatalogue(cars);
  core::GameController& live = Start();
  engine().RunFor(3);
  // Baselines are taken once the first start has settled, so any growth afterwards comes from the
  // second controller.
  const int saves = log().Count("[FileData] Save Done: ");
  const int loads = log().Count("[LoadData]");
  ASSERT_NE(core::DataManager::Instance->CurrentCar(), nullptr);

  // The base scene's managers once more (as when the scene is loaded again).
  SceneObject::Create("GameController")->Attach<core::GameController>();
  // Longer than the whole start-up takes, so a duplicate that did start would have reached its
  // services by now.
  engine().RunFor(4);
  EXPECT_EQ(core::GameController::Instance.get(), &live);
  EXPECT_EQ(SceneObject::FindFirst<core::GameController>(true), &live);
  EXPECT_EQ(log().Count("[LoadData]"), loads) << "no second profile is loaded";
  EXPECT_EQ(log().Count("[FileData] Save Done: "), saves) << "nor saved";
  EXPECT_EQ(recorder->Count("InitPulse"), 1) << "the services start once";
  EXPECT_NE(core::DataManager::Instance->CurrentCar(), nullptr) << "the catalogue still reads the live profile";
}

}  // namespace

namespace {

// Under the sanitizers any undefined behaviour here ends the test.
TEST_F(GameControllerTest, HostileProfileValuesStartWithoutUndefinedBehaviour) {
  // Each row gives one value for all the int fields, and the day expected after the start. A taken
  // reward moves the day by one step, so INT32_MIN becomes INT32_MIN + 1, but INT32_MAX stays. A
  // claim later than now leaves 5, and one a second before the Unix epoch gives 6.
  const struct {
    int value;
    bool taken;
    int64_t claimTicks;
    int dayLogin;
  } cases[] = {
      {INT32_MAX, true, 0, INT32_MAX},                                   // the roll saturates
      {INT32_MIN, true, 0, INT32_MIN + 1},
      {INT32_MAX, false, 0, INT32_MAX},
      {5, true, core::DateTime::kMaxTicks, 5},                                 // a claim in year 9999
      {5, true, core::DateTime::kUnixEpochTicks - core::DateTime::kTicksPerSecond, 6},
  };
  core::CarData cars;
  // Two entries make the extreme indexes fall outside the list on both sides.
  cars.listCars.resize(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Store([&](core::PlayerModel& p) {
      for (int* field : {&p.quality, &p.currentInstructor, &p.currentCar, &p.currentLevel, &p.currentMode,
                         &p.currentColor, &p.currentWheel, &p.currentTire, &p.unlockLevel, &p.currentPlayerLevel,
                         &p.currentExp, &p.currentSubdayAds, &p.currentGold, &p.completeCount, &p.currentLevelTaxi}) {
        *field = c.value;
      }
      p.sound = p.music = std::numeric_limits<float>::quiet_NaN();
      p.sensitivity = -std::numeric_limits<float>::infinity();
      // A profile without a remote config is left as it is; the start-up must supply one, since
      // the checks below read it.
      if (p.remoteConfig) {
        for (float* f : {&p.remoteConfig->TimeLoadInter, &p.remoteConfig->BannerSizeScale, &p.remoteConfig->AutoGas,
                         &p.remoteConfig->DurationBetweenAds, &p.remoteConfig->TimeUpValue}) {
          *f = std::numeric_limits<float>::infinity();
        }
      }
      p.dayLogin = c.value;
      p.dailyReward = c.taken;
      p.lastDailyClaim = core::DateTime{c.claimTicks, platform::serial::DateKind::Utc};
    });
    Clock::SetUtcNow(At("2026-05-01T12:00:00"));
    SceneObject* data = AddCatalogue(cars);
    core::GameController& controller = Start();
    engine().RunFor(3);
    EXPECT_EQ(Player().dayLogin, c.dayLogin);
    EXPECT_EQ(Player().sound, 1.0f);  // what is not a number reads as the default
    EXPECT_EQ(Player().sensitivity, 0.0f);
    EXPECT_TRUE(std::isfinite(Player().remoteConfig->TimeLoadInter));
    // The results are dropped on purpose: these calls only have to survive indexes and settings
    // taken from the extreme profile.
    core::DataManager::Instance->CurrentCar();
    core::DataManager::Instance->CurrentLevel();
    core::DataManager::Instance->IsShowInter();
    core::DataManager::Instance->IsShowInterStart();
    platform::DestroyNow(&controller.owner());
    // The catalogue is created anew in each pass, so it goes together with the controller that
    // used it.
    platform::DestroyNow(data);
    platform::DestroyNow(&recorder->owner());
    platform::DestroyNow(&core::SceneHelper::instance->owner());
  }
}

}  // namespace
