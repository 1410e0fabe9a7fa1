// A taxi job in a window: accepted at the city's marker, the passenger picked up and delivered by
// the driving controls with the traffic on; the frames at the pick-up and at the delivery are kept
// in build/window-shots/ (tolerant checks).
#include <gtest/gtest.h>

#include "core/flow/GameController.h"
#include "level/controller/LevelController.h"
#include "level/missions/LevelTaxi.h"
#include "level/missions/OpenWorldPoints.h"
#include "platform/core/Time.h"
#include "platform/services/ConsentSdk.h"
#include "tests/support/CityRoutes.h"
#include "tests/window/WindowFixture.h"
#include "tools/level-runner/LevelRunner.h"

namespace {

using city_routes::At;
using city_routes::Via;
using tools::level_runner::Route;

class TaxiJobRenderTest : public window_test::WindowTest {
 protected:
  // Runs the drive on the fixture's own engine through the shared city driver. RunFrames is not
  // involved here, so the test calls it itself before taking a picture.
  bool DriveUntil(const Route& route, const std::function<bool(level::LevelController&)>& done, float seconds) {
    return city_routes::DriveUntil(engine(), route, done, seconds);
  }
};

TEST_F(TaxiJobRenderTest, APassengerIsPickedUpAndDeliveredInTheCity) {
  platform::consent::ConsentSdk::SetMode(platform::consent::ConsentMode::Denied);  // an answer given before
  tools::level_runner::LevelSession session;
  std::string error;
  ASSERT_TRUE(session.OpenCity(error)) << error;
  level::LevelController& city = *level::LevelController::Instance;
  engine().RunFor(2);
  // A null here means the offer never opened; the assertion then ends the test before the pointer
  // is used.
  level::AcceptPoint* taxi = city_routes::DriveIntoTheTaxiMarker(engine(), city);
  ASSERT_NE(taxi, nullptr) << "the taxi marker's offer did not open";
  taxi->StartLevelTaxi();  // the offer's accept
  engine().RunFor(2.5f);   // the boarding scene
  ASSERT_TRUE(city.startTaxiTimeCounter);

  // Read only now, because the assertion above ends the test unless the job's time counter has
  // started.
  const level::LevelTaxiItem& job = *city.levelTaxi;
  const platform::SceneObject& pickup = *city.levelTaxiObject->FindChild("Pickup");
  // The route begins at the car's present x and z, shifted 0.1 along x, and then leads to the
  // pick-up.
  Route toPickup{"", {{city.carController->transform().position().x + 0.1f,
                       city.carController->transform().position().z, 0, "engine"}}};
  Via(toPickup, At(pickup, 15));
  // The leg ends once the car is less than 6 units from the pick-up, height included, with 60
  // seconds as its limit.
  DriveUntil(toPickup, [&](level::LevelController&) {
    return (city.carController->transform().position() - pickup.transform().position()).length() < 6;
  }, 60);
  RunFrames(2);
  auto atPickup = Shot();
  Keep(atPickup, "taxi-pickup");
  // The region spans the whole frame, so a frame filled with one flat colour fails.
  EXPECT_GT(png_check::DistinctColors(atPickup, {0, 0, atPickup.width, atPickup.height}), 12)
      << "the city, the taxi and the HUD";

  // A new route from wherever the first leg stopped. It goes by the pick-up again, then through
  // the job's waypoints in their stored order, and last to the end point.
  Route delivery{"", {{city.carController->transform().position().x + 0.1f,
                       city.carController->transform().position().z, 0, {}}}};
  Via(delivery, At(pickup, 15));
  for (const auto& w : job.waypoint) Via(delivery, At(*w, 18));
  Via(delivery, At(job.endPoint->owner(), 12));
  // Either outcome stops the drive, so a failed job does not use up the 150 seconds; the two
  // checks below tell which outcome it was.
  ASSERT_TRUE(DriveUntil(delivery, [](level::LevelController& lc) { return lc.isComplete || lc.isFail; }, 150));
  EXPECT_TRUE(city.isComplete);
  EXPECT_FALSE(city.isFail);
  RunFrames(30);
  auto delivered = Shot();
  Keep(delivered, "taxi-delivered");
  EXPECT_GT(png_check::DistinctColors(delivered, {0, 0, delivered.width, delivered.height}), 12);
}

}  // namespace
