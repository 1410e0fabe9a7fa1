#include <gtest/gtest.h>

#include "platform/content/Content.h"
#include "tests/support/EngineFixture.h"
#include "vehicle/sim/VT_CarSettings.h"

namespace {

using platform::content::Json;

class CarSettingsStepTest : public testing_support::EngineTest {};

// The settings' physics step reaches the engine's clock, so a step the engine cannot run is the
// author's error at load, not a hang or a stopped simulation later.
TEST_F(CarSettingsStepTest, AStepOutsideTheEnginesRangeFailsTheLoad) {
  for (const char* step : {"1e-9", "0", "-0.02", "0.5", "1e30", "1e39"}) {
    vehicle::VT_CarSettings settings;
    platform::content::LoadContext ctx("Car_Settings.json");
    try {
      platform::content::ReadFields(platform::content::FieldsOf<vehicle::VT_CarSettings>(), &settings,
                                  Json::parse(std::string(R"({"fixedTimeStep": )") + step + "}"), ctx,
                                  "VT_CarSettings");
      ADD_FAILURE() << step << " accepted";
    } catch (const platform::content::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("Car_Settings.json: field 'fixedTimeStep'"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
