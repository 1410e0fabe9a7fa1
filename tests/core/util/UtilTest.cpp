#include <gtest/gtest.h>

#include <chrono>

#include "core/util/Helpers.h"
#include "core/util/UtilComponents.h"
#include "platform/app/Application.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace std::chrono;

TEST(HelpersTest, TimeAndDistanceTexts) {
  EXPECT_EQ(core::Helpers::FormatSeconds(83.456f), "01:23.45");
  EXPECT_EQ(core::Helpers::FormatSecondsUI(83.456f), "01:23");
  EXPECT_EQ(core::Helpers::FormatSeconds(0), "00:00.00");
  EXPECT_EQ(core::Helpers::FormatSeconds(3600), "60:00.00");
  const seconds span = hours(24) + hours(2) + minutes(3) + seconds(4);
  EXPECT_EQ(core::Helpers::FormatTimeSpanToHour(span), "26:03:04");
  EXPECT_EQ(core::Helpers::FormatTimeSpanToMinute(span), "02:03:04");
  EXPECT_EQ(core::Helpers::FormatDistance(3.14159f), "03.14km");
  EXPECT_EQ(core::Helpers::FormatDistance(0), "00.00km");
  EXPECT_EQ(core::Helpers::ToInt('7'), 7);
  EXPECT_FALSE(core::Helpers::PickRandom(std::vector<int>{}).has_value());
  EXPECT_EQ(core::Helpers::PickRandom(std::vector<int>{1, 2, 3}, 5).size(), 3u);
}

class SingletonTest : public testing_support::EngineTest {};

TEST_F(SingletonTest, ADuplicateIsDestroyedAndNeverClearsTheInstance) {
  auto* first = platform::SceneObject::Create("First")->Attach<core::InputReceiveManager>();
  auto* second = platform::SceneObject::Create("Second");
  second->Attach<core::InputReceiveManager>();
  engine().Frame();
  EXPECT_EQ(core::InputReceiveManager::Instance.get(), first);
  EXPECT_EQ(platform::SceneObject::Find("Second"), nullptr);
  platform::Destroy(&first->owner());
  engine().Frame();
  EXPECT_EQ(core::InputReceiveManager::Instance.get(), nullptr);
}

TEST_F(SingletonTest, FpsLabelGuardsTheFirstFrame) {
  auto* fps = platform::SceneObject::Create("Fps")->Attach<core::FPSDisplay>();
  EXPECT_EQ(fps->Label(), "0.0 ms (0 fps)");
  fps->deltaTime = 1.0f / 60.4f;
  EXPECT_EQ(fps->Label(), "16.6 ms (60 fps)");
}

class KeptAcrossScenes : public core::PersistentSingleton<KeptAcrossScenes> {
 public:
  ENGINE_TYPE(KeptAcrossScenes)
};

class LastCreated : public core::StaticInstance<LastCreated> {
 public:
  ENGINE_TYPE(LastCreated)
};

// Scene-level pieces on a 1000 x 500 screen at 0.1 s frames.
class SceneUtilTest : public testing_support::EngineTest {
 protected:
  SceneUtilTest() {
    platform::Application::SetScreenSize(1000, 500);
    platform::SceneManager::RegisterScene("Test", [](platform::Scene&) {});
    platform::SceneManager::RegisterScene("Next", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Test");
    platform::Time::setFrameLength(0.1f);
    engine().Frame();
  }
};

TEST_F(SceneUtilTest, APersistentSingletonOutlivesASceneLoadAndItsDuplicateDoesNot) {
  auto* first = platform::SceneObject::Create("First")->Attach<KeptAcrossScenes>();
  platform::SceneObject::Create("Second")->Attach<KeptAcrossScenes>();
  platform::SceneManager::LoadScene("Next");
  engine().RunFrames(2);
  EXPECT_EQ(KeptAcrossScenes::Instance.get(), first);
  EXPECT_EQ(platform::SceneObject::Find("Second"), nullptr);
}

TEST_F(SceneUtilTest, AStaticInstanceIsTheLastOneCreatedAndQuittingClearsIt) {
  platform::SceneObject::Create("Older")->Attach<LastCreated>();
  auto* newer = platform::SceneObject::Create("Newer")->Attach<LastCreated>();
  EXPECT_EQ(LastCreated::Instance.get(), newer);
  engine().Quit();
  EXPECT_FALSE(LastCreated::Instance);
}

TEST_F(SceneUtilTest, CanvasScaleMatchesTheWidthOnlyBelowSixteenByNine) {
  struct Case {
    int width, height;
    float match;
  };
  const Case cases[] = {{1024, 768, 0}, {1000, 600, 0}, {1920, 1080, 1}, {2400, 1080, 1}};
  for (const Case& c : cases) {
    platform::Application::SetScreenSize(c.width, c.height);
    platform::SceneObject* object = platform::SceneObject::Create("Canvas", nullptr, true);
    object->SetActive(false);
    auto* scaler = object->Attach<platform::ui::CanvasScaler>();
    scaler->matchWidthOrHeight = 1;
    object->Attach<core::CanvasScale>();
    object->SetActive(true);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.match) << c.width << "x" << c.height;
  }
}

TEST_F(SceneUtilTest, TheVersionLabelShowsTheAppAndDataVersions) {
  platform::Application::SetVersion("1.4.2");
  platform::SceneObject* object = platform::SceneObject::Create("Version", nullptr, true);
  auto* label = object->Attach<platform::ui::Text>();
  auto* info = object->Attach<core::VersionInfo>();
  info->bundleVersion = 7;  // no data catalogue: the stored number stays
  engine().Frame();
  EXPECT_EQ(label->text, "VERSION 1.4.2 [7]");
}

TEST_F(SceneUtilTest, ATouchOverAWidgetRaisesTheClickFlagForClickTimeSeconds) {
  platform::SceneObject* canvas = ui_test::MakeCanvas();
  ui_test::MakeImage("Panel", canvas, {0, 0}, {100, 100});
  auto* input = platform::SceneObject::Create("Input")->Attach<core::InputReceiveManager>();
  input->isOverUI = false;
  platform::Input::Press({500, 250});
  engine().Frame();
  EXPECT_TRUE(input->isOverUI);
  EXPECT_TRUE(input->isClick);
  platform::Input::Release();
  engine().RunFrames(9);
  EXPECT_TRUE(input->isClick);
  engine().RunFrames(2);
  EXPECT_FALSE(input->isClick);
  platform::Input::Press({900, 450});  // off the panel
  engine().Frame();
  EXPECT_FALSE(input->isOverUI);
  EXPECT_FALSE(input->isClick);
}

// A 200 x 100 viewport over a 1000 x 300 list, both centred: the content's x runs from -400 (its
// right end in view) to 400 (its left end in view), its y from -100 to 100.
class BringIntoViewTest : public SceneUtilTest {
 protected:
  BringIntoViewTest() {
    platform::SceneObject* view = platform::SceneObject::Create("View", nullptr, true);
    view->rectTransform()->set_sizeOffset({200, 100});
    scroll = view->Attach<platform::ui::ScrollRect>();
    viewport = platform::SceneObject::Create("Viewport", view, true)->rectTransform();
    viewport->set_sizeOffset({200, 100});
    content = platform::SceneObject::Create("Content", &viewport->owner(), true)->rectTransform();
    content->set_sizeOffset({1000, 300});
    scroll->content = content;
    scroll->viewport = viewport;
    child = platform::SceneObject::Create("Item", &content->owner(), true)->rectTransform();
  }
  void Bring(float childX, bool immediately) {
    child->set_localPosition({childX, 0, 0});
    core::Helpers::BringChildIntoView(*child, *content, *viewport, *scroll, immediately, 0.5f);
  }
  float x() const { return content->localPosition().x; }
  platform::ui::ScrollRect* scroll;
  platform::RectTransform* viewport;
  platform::RectTransform* content;
  platform::RectTransform* child;
};

TEST_F(BringIntoViewTest, TheListSlidesToTheChildOrJumpsThereAndStaysInItsRange) {
  content->set_localPosition({0, 20, 0});
  Bring(300, false);
  EXPECT_FLOAT_EQ(x(), 0);  // a slide: nothing yet
  engine().RunFrames(2);
  EXPECT_GT(x(), -300);
  EXPECT_LT(x(), 0);
  Bring(200, false);  // a new slide replaces the running one
  engine().RunFrames(6);
  EXPECT_FLOAT_EQ(x(), -200);
  EXPECT_NEAR(content->localPosition().y, 20, 1e-3f);
  Bring(100, true);
  EXPECT_FLOAT_EQ(x(), -100);
  Bring(950, true);  // past the list's end: held at the last item in view
  EXPECT_FLOAT_EQ(x(), -400);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1);
  Bring(900, false);
  engine().RunFrames(6);
  EXPECT_FLOAT_EQ(x(), -400);
}

TEST_F(BringIntoViewTest, AnInactiveListIsPlacedAtOnce) {
  scroll->owner().SetActive(false);
  Bring(250, false);
  EXPECT_FLOAT_EQ(x(), -250);
}

class CameraHelpersTest : public testing_support::EngineTest {
 protected:
  CameraHelpersTest() {
    platform::Application::SetScreenSize(1000, 500);
    platform::SceneManager::RegisterScene("Test", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Test");
    platform::Time::setFrameLength(0.1f);
    engine().Frame();
  }
  static platform::Camera* MainCamera(const char* name) {
    platform::SceneObject* object = platform::SceneObject::Create(name);
    object->set_tag("MainCamera");
    return object->Attach<platform::Camera>();
  }
};

TEST_F(CameraHelpersTest, TheMainCameraIsCachedAndLookedUpAgainOnceItIsGone) {
  EXPECT_EQ(core::Helpers::Camera(), nullptr);
  platform::Camera* first = MainCamera("First");
  EXPECT_EQ(core::Helpers::Camera(), first);
  platform::Camera* second = MainCamera("Second");
  EXPECT_EQ(core::Helpers::Camera(), first);
  platform::Destroy(&first->owner());
  engine().Frame();
  EXPECT_EQ(core::Helpers::Camera(), second);
}

TEST_F(CameraHelpersTest, WorldToCanvasMeasuresFromTheCanvasCentre) {
  platform::SceneObject* canvasObject = platform::SceneObject::Create("Canvas", nullptr, true);
  auto* canvas = canvasObject->Attach<platform::ui::Canvas>();
  engine().Frame();  // the canvas takes the screen's size
  EXPECT_TRUE(core::Helpers::WorldToCanvas(*canvas, {0, 0, 10}) == platform::Vector2(0, 0));  // no camera at all
  MainCamera("Camera");  // at the origin, looking along +z with a 60 degree vertical view
  const float halfHeight = 10 * std::tan(30 * platform::Scalar::Deg2Rad);
  const float halfWidth = halfHeight * 2;
  struct Case {
    platform::Vector3 world;
    platform::Vector2 expected;
  };
  const Case cases[] = {{{0, 0, 10}, {0, 0}},
                        {{0, halfHeight, 10}, {0, 250}},
                        {{-halfWidth, -halfHeight, 10}, {-500, -250}},
                        {{halfWidth / 2, 0, 10}, {250, 0}}};
  for (const Case& c : cases) {
    const platform::Vector2 got = core::Helpers::WorldToCanvas(*canvas, c.world);
    EXPECT_NEAR(got.x, c.expected.x, 0.05f) << c.world.x << "," << c.world.y;
    EXPECT_NEAR(got.y, c.expected.y, 0.05f) << c.world.x << "," << c.world.y;
  }
}

TEST_F(CameraHelpersTest, ACanvasElementsWorldPointLiesOnItsOwnPlane) {
  platform::SceneObject* element = platform::SceneObject::Create("Element", nullptr, true);
  element->transform().set_position({2, -1, 10});
  element->transform().set_angles({0, 30, 0});
  auto near = [](platform::Vector3 a, platform::Vector3 b) { return (a - b).length() < 1e-3f; };
  EXPECT_TRUE(near(core::Helpers::GetWoldPositionOfCanvasElement(*element->rectTransform()), {2, -1, 10}));
  platform::Camera* camera = MainCamera("Camera");
  camera->transform().set_position({1, 2, -5});
  EXPECT_TRUE(near(core::Helpers::GetWoldPositionOfCanvasElement(*element->rectTransform()), {2, -1, 10}));
  EXPECT_TRUE(near(core::Helpers::GetWoldPositionOfCanvasElement(*element->rectTransform(), camera), {2, -1, 10}));
}

TEST_F(CameraHelpersTest, GetWaitSharesOneWaitPerDurationAndEachAwaitCountsAfresh) {
  const core::SharedWait& half = core::Helpers::GetWait(0.5f);
  EXPECT_EQ(&core::Helpers::GetWait(0.5f), &half);
  EXPECT_NE(&core::Helpers::GetWait(0.25f), &half);
  EXPECT_FLOAT_EQ(core::Helpers::GetWait(0.25f).seconds(), 0.25f);
  std::vector<int> resumedAt;
  auto* host = platform::SceneObject::Create("Host")->Attach<core::TrafficData>();
  host->StartRoutine([](std::vector<int>& out) -> platform::Routine {
    for (int i = 0; i < 2; ++i) {
      co_await core::Helpers::GetWait(0.5f);
      out.push_back(static_cast<int>(platform::Time::frameCount()));
    }
  }(resumedAt));
  const int64_t begun = platform::Time::frameCount();
  engine().RunFrames(12);
  ASSERT_EQ(resumedAt.size(), 2u);
  EXPECT_EQ(resumedAt[1] - resumedAt[0], 5);  // the second wait starts when the first ended
  EXPECT_EQ(resumedAt[0] - begun, 5);
}

}  // namespace

ENGINE_REGISTER(KeptAcrossScenes)
ENGINE_REGISTER(LastCreated)
