#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/Selectables.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::SceneObject;
using platform::Vector2;
using namespace platform::ui;

std::vector<std::string>* calls = nullptr;

class CallProbe : public platform::Component {
 public:
  ENGINE_TYPE(CallProbe)
  void Ping() { Note("Ping"); }
  void TakeInt(int v) { Note("TakeInt " + std::to_string(v)); }
  void TakeFloat(float v) { Note("TakeFloat " + std::to_string(v)); }
  void TakeString(const std::string& v) { Note("TakeString " + v); }
  void TakeBool(bool v) { Note(v ? "TakeBool true" : "TakeBool false"); }

 private:
  void Note(std::string what) {
    if (calls != nullptr) calls->push_back(name() + "." + what);
  }
};
ENGINE_REGISTER(CallProbe)
ENGINE_METHOD(CallProbe, Ping)
ENGINE_METHOD(CallProbe, TakeInt)
ENGINE_METHOD(CallProbe, TakeFloat)
ENGINE_METHOD(CallProbe, TakeString)
ENGINE_METHOD(CallProbe, TakeBool)

// A derived component finds the methods registered for its base.
class DerivedProbe : public CallProbe {
 public:
  ENGINE_TYPE(DerivedProbe)
};
ENGINE_REGISTER(DerivedProbe)

class WidgetsTest : public testing_support::EngineTest {
 protected:
  WidgetsTest() { calls = &log_; }
  ~WidgetsTest() override { calls = nullptr; }
  void Build(const char* json) {
    platform::SceneManager::RegisterScene("Blank", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Blank");
    platform::content::BuildSceneFromJson(platform::content::Json::parse(json), "scenes/Ui.json",
                                        *platform::SceneManager::GetActiveScene());
  }
  std::vector<std::string> log_;
};

TEST_F(WidgetsTest, ListenersBoundInFilesCallMethodsByNameBeforeCodeListeners) {
  Build(R"({"objects": [
    {"id": "p", "name": "Probe", "components": [{"type": "DerivedProbe"}]},
    {"id": "h", "name": "Hidden", "active": false},
    {"name": "Ok", "rect": {}, "components": [{"type": "Button", "fields": {"onClick": [
      {"target": {"ref": "p"}, "component": "DerivedProbe", "method": "Ping"},
      {"target": {"ref": "p"}, "component": "DerivedProbe", "method": "TakeInt", "arg": 3},
      {"target": {"ref": "p"}, "component": "DerivedProbe", "method": "TakeFloat", "arg": 2},
      {"target": {"ref": "p"}, "component": "DerivedProbe", "method": "TakeString", "arg": "go"},
      {"target": {"ref": "p"}, "component": "DerivedProbe", "method": "TakeBool", "arg": true},
      {"target": {"ref": "h"}, "component": "SceneObject", "method": "SetActive", "arg": true}]}}]},
    {"name": "Volume", "rect": {}, "components": [{"type": "Slider", "fields": {"maxValue": 10, "onValueChanged": [
      {"target": {"ref": "p"}, "component": "DerivedProbe", "method": "TakeFloat"}]}}]}
  ]})");
  auto* button = SceneObject::Find("Ok")->FindComponent<Button>();
  button->onClick.AddListener([this] { log_.push_back("code"); });
  button->Click();
  EXPECT_EQ(log_, (std::vector<std::string>{"Probe.Ping", "Probe.TakeInt 3", "Probe.TakeFloat 2.000000",
                                            "Probe.TakeString go", "Probe.TakeBool true", "code"}));
  EXPECT_NE(SceneObject::Find("Hidden"), nullptr);

  log_.clear();
  SceneObject::Find("Volume")->FindComponent<Slider>()->set_value(4.5f);  // the event's value is passed on
  EXPECT_EQ(log_, (std::vector<std::string>{"Probe.TakeFloat 4.500000"}));
}

TEST_F(WidgetsTest, BrokenListenerEntriesAreContentErrors) {
  const char* cases[] = {
      R"({"objects": [{"id": "p", "name": "P", "components": [{"type": "CallProbe"}]}, {"name": "B", "rect": {},
          "components": [{"type": "Button", "fields": {"onClick": [
          {"target": {"ref": "p"}, "component": "CallProbe", "method": "NoSuchMethod"}]}}]}]})",
      R"({"objects": [{"id": "p", "name": "P"}, {"name": "B", "rect": {}, "components": [{"type": "Button",
          "fields": {"onClick": [{"target": {"ref": "p"}, "component": "NoSuchType", "method": "Ping"}]}}]}]})",
      R"({"objects": [{"name": "B", "rect": {}, "components": [{"type": "Button", "fields": {"onClick": [
          {"target": {"ref": "nobody"}, "component": "CallProbe", "method": "Ping"}]}}]}]})",
  };
  for (const char* json : cases) {
    EXPECT_THROW(Build(json), platform::content::ContentError) << json;
  }
}

TEST_F(WidgetsTest, AWrongArgumentOrMissingComponentIsLoggedAtTheCall) {
  Build(R"({"objects": [{"id": "p", "name": "P"}, {"name": "B", "rect": {}, "components": [{"type": "Button",
      "fields": {"onClick": [{"target": {"ref": "p"}, "component": "CallProbe", "method": "TakeInt", "arg": "x"}]}}]}]})");
  SceneObject::Find("B")->FindComponent<Button>()->Click();
  EXPECT_TRUE(log().Contains(platform::LogLevel::Error, "CallProbe.TakeInt"));
}

TEST_F(WidgetsTest, ToggleGroupKeepsExactlyOneOnUnlessSwitchingOffIsAllowed) {
  auto* holder = SceneObject::Create("Group", nullptr, true);
  auto* group = holder->Attach<ToggleGroup>();
  std::vector<Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    auto* object = SceneObject::Create("T" + std::to_string(i), holder, true);
    object->SetActive(false);
    auto* t = object->Attach<Toggle>();
    t->SetIsOnWithoutNotify(i == 0);
    t->group = group;
    t->onValueChanged.AddListener([this, i](bool on) { log_.push_back(std::to_string(i) + (on ? " on" : " off")); });
    object->SetActive(true);
    toggles.push_back(t);
  }
  toggles[2]->set_isOn(true);
  EXPECT_EQ(log_, (std::vector<std::string>{"0 off", "2 on"}));
  toggles[2]->set_isOn(false);  // the last one on stays on
  EXPECT_TRUE(toggles[2]->isOn());
  group->allowSwitchOff = true;
  toggles[2]->set_isOn(false);
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetsTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
  auto* slider = SceneObject::Create("S", nullptr, true)->Attach<Slider>();
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  slider->set_maxValue(10);
  slider->set_value(12);
  slider->set_value(10);
  slider->set_wholeNumbers(true);
  slider->set_value(3.6f);
  slider->SetValueWithoutNotify(-5);
  EXPECT_EQ(seen, (std::vector<float>{10, 4}));
  EXPECT_FLOAT_EQ(slider->value(), 0);
  slider->set_normalizedValue(0.25f);
  EXPECT_FLOAT_EQ(slider->value(), 3);  // 2.5 rounds away from zero
}

TEST_F(WidgetsTest, ImagesAndTexts) {
  auto* object = SceneObject::Create("Icon", nullptr, true);
  auto* image = object->Attach<Image>();
  image->set_fillAmount(1.5f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1);
  image->set_fillAmount(-1);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0);
  image->sprite = "TestCoin";
  image->SetNativeSize();
  EXPECT_TRUE(object->rectTransform()->size() == Vector2(64, 32));
  image->sprite = "NoSuchSprite";
  image->SetNativeSize();  // unknown: the size stays
  EXPECT_TRUE(object->rectTransform()->size() == Vector2(64, 32));

  auto* text = object->Attach<Text>();
  text->text = "Speed <color=#FF0000>120</color> <b>km/h</b> a<b";
  EXPECT_EQ(text->plainText(), "Speed 120 km/h a<b");
  text->richText = false;
  EXPECT_EQ(text->plainText(), text->text);
}

TEST_F(WidgetsTest, CanvasScalerBlendsWidthAndHeightRatios) {
  struct Case {
    int width, height;
    float match;
    float expected;
  };
  const Case cases[] = {{1600, 1200, 0, 2}, {1600, 1200, 1, 2},   {1600, 600, 0, 2},
                        {1600, 600, 1, 1},  {1600, 300, 0.5f, 1}, {800, 600, 0.3f, 1}};
  auto* scaler = SceneObject::Create("C", nullptr, true)->Attach<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  for (const Case& c : cases) {
    platform::Application::SetScreenSize(c.width, c.height);
    scaler->matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler->ComputeScale(), c.expected, 1e-4) << c.width << "x" << c.height << " match " << c.match;
  }
}

TEST_F(WidgetsTest, ScaledCanvasMapsItsUnitsToScreenPixels) {
  auto* canvas = ui_test::MakeCanvas();
  auto* scaler = canvas->Attach<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {500, 250};  // the 1000 x 500 screen is twice that
  auto* corner = ui_test::MakeRect("Corner", canvas, {10, 20}, {50, 40});
  corner->rectTransform()->set_anchorMin({0, 0});
  corner->rectTransform()->set_anchorMax({0, 0});
  corner->rectTransform()->set_pivot({0, 0});
  CanvasSystem::Get().UpdateCanvases();
  EXPECT_TRUE(canvas->rectTransform()->size() == Vector2(500, 250));
  EXPECT_EQ(ScreenRect(*corner->rectTransform()), platform::Rect(20, 40, 100, 80));
  const Vector2 local = ScreenToLocal(*corner->rectTransform(), {40, 60});
  EXPECT_NEAR(local.x, 10, 1e-3);
  EXPECT_NEAR(local.y, 10, 1e-3);
}

TEST_F(WidgetsTest, AnimatorRecordsStatesAndOverlayKeepsOneFrameOfLabels) {
  auto* animator = SceneObject::Create("A")->Attach<Animator>();
  animator->Play("ShopItem");
  animator->Play("Idle", 0, 0.5f);
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_EQ(animator->history(), (std::vector<std::string>{"ShopItem", "Idle"}));

  Overlay::Label({0, 0, 100, 10}, "first", 10, platform::Color::black());
  EXPECT_EQ(Overlay::Labels().size(), 1u);
  engine().Frame();
  EXPECT_TRUE(Overlay::Labels().empty());
}

}  // namespace
