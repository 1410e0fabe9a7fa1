// The open world's mission offer: each mission kind's icon where it stands, its description and
// the reward, and one start action however often the offer is filled.
#include <gtest/gtest.h>

#include "level/controller/LevelController.h"
#include "screens/popups/UIMissonEmergency.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::SceneObject;

// Builds by hand the few objects the offer writes to, and a catalogue with two kinds, taxi and
// police. The catalogue is a member because the controller gets only its address, so it has to
// live as long as the fixture.
class MissionOfferTest : public testing_support::EngineTest {
 protected:
  MissionOfferTest() {
    core::OpenWorldMissionMode taxi, police;
    taxi.mode = core::MissionMode::TAXI;
    taxi.Description = "Pick the passenger up.";
    taxi.icon = "ui/missions/Taxi_Icon";
    police.mode = core::MissionMode::POLICE;
    police.Description = "Chase the criminal.";
    police.icon = "ui/missions/Police_Icon";
    missions.listMissionModes = {taxi, police};
    controller = SceneObject::Create("LevelController")->Attach<level::LevelController>();
    controller->missionData = &missions;
    auto* root = SceneObject::Create("MissonEmergency", nullptr, true);
    offer = root->Attach<screens::UIMissonEmergency>();
    offer->icon = SceneObject::Create("Icon", root, true)->Attach<platform::ui::Image>();
    offer->description = SceneObject::Create("Description", root, true)->Attach<platform::ui::Text>();
    offer->rewardGold = SceneObject::Create("Reward", root, true)->Attach<platform::ui::Text>();
    offer->btnStart = SceneObject::Create("BtnStart", root, true)->Attach<platform::ui::Button>();
  }
  core::OpenWorldMissionData missions;
  level::LevelController* controller = nullptr;
  screens::UIMissonEmergency* offer = nullptr;
};

TEST_F(MissionOfferTest, TheOfferShowsItsKindAndRewardWithOneStartAction) {
  struct Case {
    core::MissionMode mode;
    float x, y;
    const char* description;
  } cases[] = {
      {core::MissionMode::TAXI, 196.6f, 0, "Pick the passenger up."},
      {core::MissionMode::POLICE, 233.2f, 0, "Chase the criminal."},
  };
  for (const Case& c : cases) {
    core::OpenWorldMissionLevel mission;
    mission.mode = c.mode;
    mission.baseGold = 1250;
    offer->SetData(mission);
    offer->SetData(mission);  // filled twice: still one start action
    // Compared exactly, which holds while the anchor is stored as the same float literal and not
    // computed.
    EXPECT_EQ(offer->icon->owner().rectTransform()->anchoredPosition().x, c.x);
    EXPECT_EQ(offer->icon->owner().rectTransform()->anchoredPosition().y, c.y);
    EXPECT_EQ(offer->description->text, c.description);
    // The amount is written without a thousands separator: 1250 gives "+1250".
    EXPECT_EQ(offer->rewardGold->text, "+1250");
    // An action added on each fill would give 2 here, and one tap would start the mission twice.
    EXPECT_EQ(offer->btnStart->onClick.listenerCount(), 1u);
  }
  // A kind the catalogue lacks shows no description, and nothing breaks.
  core::OpenWorldMissionLevel unknown;
  // The text still holds the police description from the loop, so the empty result shows that
  // SetData clears it and does not just leave it alone.
  unknown.mode = core::MissionMode::COLLECTION;
  offer->SetData(unknown);
  EXPECT_EQ(offer->description->text, "");
  struct Anchor {
    core::MissionMode mode;
    float x, y;
  } anchors[] = {{core::MissionMode::TAXI_DANGEROUS, 169.5f, 8.6f},
                 {core::MissionMode::DELIVERY, 215.1f, 0},
                 {core::MissionMode::COLLECTION, 216.2f, 0}};
  // IconAnchor is static and needs no catalogue entry, so kinds the list lacks can be asked
  // directly. TAXI_DANGEROUS is the one tested kind with a height other than 0.
  for (const Anchor& a : anchors) {
    EXPECT_EQ(screens::UIMissonEmergency::IconAnchor(a.mode).x, a.x);
    EXPECT_EQ(screens::UIMissonEmergency::IconAnchor(a.mode).y, a.y);
  }
}

}  // namespace
