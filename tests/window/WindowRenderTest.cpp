// What the window draws: meshes seen by the main camera in their material colours, canvases over
// them with sliced and filled images and text, and a canvas laid out again when the window's
// size changes.
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Overlay.h"
#include "platform/window/Renderer.h"
#include "platform/window/Text.h"
#include "tests/window/WindowFixture.h"

namespace {

using platform::Color;
using platform::SceneObject;
using platform::Vector2;
using platform::Vector3;

class WindowRenderTest : public window_test::WindowTest {
 protected:
  WindowRenderTest() {
    platform::SceneManager::RegisterScene("Blank", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Blank");
  }
  void Build(const char* json) {
    platform::content::BuildSceneFromJson(platform::content::Json::parse(json), "scenes/WindowRenderTest.json",
                                        *platform::SceneManager::GetActiveScene());
  }
  static SceneObject* Camera(Vector3 position, Color background) {
    auto* object = SceneObject::Create("Camera");
    object->set_tag("MainCamera");
    object->transform().set_position(position);
    auto* camera = object->Attach<platform::Camera>();
    camera->clearFlags = platform::Camera::ClearFlags::SolidColor;
    camera->backgroundColor = background;
    return object;
  }
  // A root canvas in screen pixels with one image at the given anchors.
  static platform::ui::Image* CanvasImage(Vector2 anchor, Vector2 position, Vector2 size, Color color) {
    auto* canvas = SceneObject::Create("Canvas", nullptr, true);
    canvas->Attach<platform::ui::Canvas>();
    auto* object = SceneObject::Create("Image", canvas, true);
    object->rectTransform()->set_anchorMin(anchor);
    object->rectTransform()->set_anchorMax(anchor);
    object->rectTransform()->set_anchoredPosition(position);
    object->rectTransform()->set_sizeOffset(size);
    auto* image = object->Attach<platform::ui::Image>();
    image->color = color;
    return image;
  }
};

TEST_F(WindowRenderTest, AMeshInFrontOfTheCameraShowsInItsColourOverTheClearColour) {
  Camera({0, 0, -5}, Color(0, 0, 1, 1));
  Build(R"({"objects": [{"name": "Box", "components": [
    {"type": "MeshFilter", "fields": {"mesh": "meshes/Box"}},
    {"type": "MeshRenderer", "fields": {"materials": [{"color": "#E03020"}]}}]}]})");
  RunFrames(2);
  const auto shot = Shot();
  EXPECT_GT(png_check::FractionLike(shot, png_check::Middle(shot, 0.1f), Color(0.88f, 0.19f, 0.13f, 1)), 0.9);
  EXPECT_GT(png_check::FractionLike(shot, {0, 0, 100, 100}, Color(0, 0, 1, 1), 10), 0.99);
  EXPECT_GT(window().renderer().stats().meshesDrawn, 0);
}

TEST_F(WindowRenderTest, AMaterialTextureMapsOntoTheMeshByItsTextureCoordinates) {
  Camera({0, 0, -2}, Color::black());
  // A square facing the camera with the coin sprite as its texture, tinted by the material.
  Build(R"({"objects": [{"name": "Sign", "components": [
    {"type": "MeshFilter", "fields": {"mesh": {"vertices": [[-1, -1, 0], [-1, 1, 0], [1, 1, 0], [1, -1, 0]],
      "uv": [[0, 0], [0, 1], [1, 1], [1, 0]], "normals": [[0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, -1]],
      "triangles": [0, 1, 2, 0, 2, 3]}}},
    {"type": "MeshRenderer", "fields": {"materials": [{"color": "#FFFFFF", "mainTexture": "ui/sprites/coin"}]}}]}]})");
  RunFrames(2);
  const auto shot = Shot();
  Keep(shot, "textured");
  const Color gold(245 / 255.0f, 197 / 255.0f, 24 / 255.0f, 1);
  EXPECT_GT(png_check::FractionLike(shot, {560, 240, 620, 300}, gold, 60), 0.5);  // the coin's face
  EXPECT_LT(png_check::FractionLike(shot, {0, 0, 200, 200}, gold, 60), 0.01);
}

TEST_F(WindowRenderTest, MeshesBeyondTheirLayersCullDistanceOrBehindTheCameraAreNotDrawn) {
  SceneObject* cameraObject = Camera({0, 0, -5}, Color::black());
  auto* camera = cameraObject->FindComponent<platform::Camera>();
  camera->layerCullDistances[static_cast<size_t>(platform::Layers::NameToLayer("Player"))] = 3;
  Build(R"({"objects": [
    {"name": "Near", "layer": "Player", "position": [0, 0, -3], "components": [
      {"type": "MeshFilter", "fields": {"mesh": "meshes/Box"}}, {"type": "MeshRenderer"}]},
    {"name": "Far", "layer": "Player", "components": [
      {"type": "MeshFilter", "fields": {"mesh": "meshes/Box"}}, {"type": "MeshRenderer"}]},
    {"name": "Behind", "position": [0, 0, -10], "components": [
      {"type": "MeshFilter", "fields": {"mesh": "meshes/Box"}}, {"type": "MeshRenderer"}]}]})");
  RunFrames(1);
  Shot();
  EXPECT_EQ(window().renderer().stats().meshesDrawn, 1);
  EXPECT_EQ(window().renderer().stats().meshesCulled, 2);
}

TEST_F(WindowRenderTest, SlicedAndFilledImagesCoverWhatTheyShould) {
  Camera({0, 0, -5}, Color::black());
  platform::ui::Image* bar = CanvasImage({0.5f, 0.5f}, {0, 0}, {400, 60}, Color(0, 1, 0, 1));
  bar->type = platform::ui::Image::Type::Filled;
  bar->set_fillAmount(0.5f);
  platform::ui::Image* panel = CanvasImage({0, 0}, {150, 150}, {200, 200}, Color::white());
  panel->sprite = "panel";
  panel->type = platform::ui::Image::Type::Sliced;
  RunFrames(2);
  const auto shot = Shot();
  Keep(shot, "sliced-and-filled");
  // The bar spans x 440..840 at y 330..390 (from the top): its left half is green, its right half empty.
  EXPECT_GT(png_check::FractionLike(shot, {450, 340, 630, 380}, Color(0, 1, 0, 1), 10), 0.98);
  EXPECT_LT(png_check::FractionLike(shot, {650, 340, 830, 380}, Color(0, 1, 0, 1), 10), 0.02);
  // The sliced panel keeps its 20-pixel rounded border at 200 x 200: a dark inside, a lighter edge
  // and transparent corners.
  const png_check::Region inside{100, 720 - 200, 200, 720 - 100};
  EXPECT_GT(png_check::FractionLike(shot, inside, Color(30 / 255.0f, 37 / 255.0f, 51 / 255.0f, 1), 12), 0.95);
  EXPECT_LT(png_check::At(shot, 51, 720 - 51).r, 8);  // the very corner stays black
}

TEST_F(WindowRenderTest, TextDrawsItsGlyphsInItsColourAndTheRichTextColours) {
  Camera({0, 0, -5}, Color::black());
  auto* canvas = SceneObject::Create("Canvas", nullptr, true);
  canvas->Attach<platform::ui::Canvas>();
  auto* label = SceneObject::Create("Label", canvas, true);
  label->rectTransform()->set_sizeOffset({600, 120});
  auto* text = label->Attach<platform::ui::Text>();
  text->text = "Parking <color=#FF0000>Academy</color>";
  text->fontSize = 48;
  text->alignment = platform::ui::TextAnchor::MiddleCenter;
  RunFrames(2);
  const auto shot = Shot();
  Keep(shot, "text");
  const png_check::Region box{340, 300, 940, 420};
  EXPECT_GT(png_check::FractionLike(shot, box, Color::white(), 30), 0.01);
  EXPECT_GT(png_check::FractionLike(shot, box, Color::red(), 30), 0.01);
  EXPECT_GT(png_check::DistinctColors(shot, box), 4);  // smoothed glyph edges
  // Nothing outside the label's box.
  EXPECT_LT(png_check::FractionLike(shot, {0, 0, 1280, 280}, Color::white(), 60), 0.001);
}

// The HUD's reward texts carry CR LF: one line break, laid out as LF alone, and no CR drawn.
TEST_F(WindowRenderTest, CarriageReturnAndLineFeedIsOneLineBreak) {
  platform::window::TextRenderer text;
  ASSERT_TRUE(text.ok());
  auto layout = [&](const std::string& s) {
    platform::window::TextBlock block;
    block.text = s;
    block.pixelSize = 32;
    block.box = {0, 0, 800, 400};
    return text.Layout(block);
  };
  const auto lf = layout("ENGINE STARTED!\n10 COINS ADDED!!");
  for (const char* other : {"ENGINE STARTED!\r\n10 COINS ADDED!!", "ENGINE STARTED!\r10 COINS ADDED!!"}) {
    const auto runs = layout(other);
    ASSERT_EQ(runs.size(), lf.size()) << other;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].x, lf[i].x) << i;
      EXPECT_EQ(runs[i].y, lf[i].y) << i;
      EXPECT_EQ(runs[i].width, lf[i].width) << i;
    }
  }
  // Two lines: the second run sits lower than the first.
  ASSERT_GE(lf.size(), 2u);
  EXPECT_LT(lf.back().y, lf.front().y);
}

TEST_F(WindowRenderTest, AMaskClipsItsChildrenAndAGroupFadesThem) {
  Camera({0, 0, -5}, Color::black());
  // A 200 x 200 mask in the middle holding a 600 x 600 green image, faded to half by a group.
  platform::ui::Image* mask = CanvasImage({0.5f, 0.5f}, {0, 0}, {200, 200}, Color(0, 0, 0, 0));
  mask->owner().Attach<platform::ui::RectMask2D>();
  mask->owner().Attach<platform::ui::CanvasGroup>()->alpha = 0.5f;
  auto* inner = SceneObject::Create("Inner", &mask->owner(), true);
  inner->rectTransform()->set_sizeOffset({600, 600});
  inner->Attach<platform::ui::Image>()->color = Color(0, 1, 0, 1);
  RunFrames(2);
  const auto shot = Shot();
  EXPECT_NEAR(png_check::At(shot, 640, 360).g, 128, 12);  // half of full green over black
  EXPECT_GT(png_check::FractionLike(shot, {545, 265, 735, 455}, Color(0, 0.5f, 0, 1), 16), 0.98);
  EXPECT_LT(png_check::FractionLike(shot, {400, 100, 520, 620}, Color(0, 0.5f, 0, 1), 30), 0.01);  // clipped
}

TEST_F(WindowRenderTest, ParticlesShowAsBillboardsInTheirColour) {
  Camera({0, 0, -5}, Color::black());
  auto* emitter = SceneObject::Create("Sparks");
  auto* particles = emitter->Attach<platform::ParticleSystem>();
  particles->main.startSpeed = 0;
  particles->main.startSize = 1;
  particles->main.startLifetime = 10;
  particles->main.startColor = Color(1, 0.2f, 0.1f, 1);
  particles->emission.rateOverTime = 0;
  particles->Emit(5);
  RunFrames(2);
  const auto shot = Shot();
  EXPECT_GT(png_check::FractionLike(shot, png_check::Middle(shot, 0.08f), Color(1, 0.2f, 0.1f, 1), 60), 0.5);
  EXPECT_LT(png_check::FractionLike(shot, {0, 0, 300, 300}, Color(1, 0.2f, 0.1f, 1), 60), 0.001);
}

TEST_F(WindowRenderTest, TheOverlayDrawsItsLabelsOnTop) {
  Camera({0, 0, -5}, Color::black());
  struct Hud : platform::Component {
    void OnUpdate() override {
      platform::ui::Overlay::Label(platform::Rect(10, 10, 300, 40), "FPS 60", 24, Color(1, 1, 0, 1));
    }
  };
  SceneObject::Create("Hud")->Attach<Hud>();
  RunFrames(2);
  const auto shot = Shot();
  EXPECT_GT(png_check::FractionLike(shot, {10, 10, 310, 50}, Color(1, 1, 0, 1), 40), 0.02);
}

TEST_F(WindowRenderTest, AResizeLaysTheCanvasOutAgainForTheNewSize) {
  Camera({0, 0, -5}, Color::black());
  // A square pinned to the top-right corner of a canvas that scales with the screen's height.
  auto* image = CanvasImage({1, 1}, {-60, -60}, {100, 100}, Color(0, 1, 0, 1));
  auto* scaler = image->owner().parent()->Attach<platform::ui::CanvasScaler>();
  scaler->uiScaleMode = platform::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 1;
  RunFrames(2);
  auto shot = Shot();
  EXPECT_GT(png_check::FractionLike(shot, {1180, 20, 1240, 100}, Color(0, 1, 0, 1), 10), 0.95);

  window().Resize(640, 360);
  RunFrames(2);
  shot = Shot();
  ASSERT_EQ(shot.width, 640);
  EXPECT_EQ(platform::Application::ScreenWidth(), 640);
  // Half the height: half the size, still in the corner.
  EXPECT_GT(png_check::FractionLike(shot, {590, 10, 620, 50}, Color(0, 1, 0, 1), 10), 0.95);
  EXPECT_LT(png_check::FractionLike(shot, {500, 10, 570, 50}, Color(0, 1, 0, 1), 10), 0.02);
}

TEST(RichTextTest, TagsGiveColouredBoldAndSizedSpans) {
  const auto spans = platform::window::ParseRichText("a<color=#00FF00>b<b>c</b></color><size=20>d</size><x>",
                                                   true, platform::Color::white(), 10, 2);
  ASSERT_EQ(spans.size(), 5u);
  EXPECT_EQ(spans[0].text, "a");
  EXPECT_EQ(spans[1].color, platform::Color(0, 1, 0, 1));
  EXPECT_TRUE(spans[2].bold);
  EXPECT_EQ(spans[2].color, platform::Color(0, 1, 0, 1));
  EXPECT_EQ(spans[3].size, 40);
  EXPECT_EQ(spans[3].text, "d");
  EXPECT_EQ(spans[4].text, "<x>");  // an unknown tag stays text
  EXPECT_EQ(platform::window::ParseRichText("<color=red>x", false, platform::Color::white(), 10).front().text,
            "<color=red>x");
}

}  // namespace
