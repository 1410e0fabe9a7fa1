// A parking level in a window: the ground, its painted marks, the player's car and the HUD.
#include <gtest/gtest.h>

#include "level/controller/LevelController.h"
#include "platform/render/Renderers.h"
#include "platform/window/Renderer.h"
#include "tests/window/WindowFixture.h"
#include "tools/level-runner/LevelRunner.h"

namespace {

class LevelRenderTest : public window_test::WindowTest {};

TEST_F(LevelRenderTest, AParkingLevelShowsItsCarOnPaintedGround) {
  tools::level_runner::LevelSession session;
  std::string error;
  ASSERT_TRUE(session.Open(core::LEVEL_MODE::ACADEMY, 1, error)) << error;
  engine().RunFor(3);
  RunFrames(2);
  const auto shot = Shot();
  Keep(shot, "level-academy-1");
  EXPECT_GT(window().renderer().stats().meshesDrawn, 10);
  EXPECT_GT(png_check::DistinctColors(shot, png_check::Whole(shot)), 20);
  // The follow camera has the car in the middle of the frame, in its paint.
  platform::SceneObject* car = platform::SceneObject::FindWithTag("Player");
  ASSERT_NE(car, nullptr);
  const platform::MeshRenderer* body = nullptr;
  for (auto* renderer : car->FindAllInChildren<platform::MeshRenderer>()) {
    if (renderer->owner().name() == "BodyMesh") body = renderer;
  }
  ASSERT_NE(body, nullptr);
  EXPECT_GT(png_check::FractionLike(shot, png_check::Middle(shot, 0.3f), body->materials.front().color, 45), 0.1);
}

}  // namespace
