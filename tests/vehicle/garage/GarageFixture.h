#pragma once
// A garage on a private content folder: a small car template (a body of three meshes and a wheel
// model, brake lights, two tyres, two rim holders, a wheel collider), two rims, a catalogue of
// three cars and a live profile.
#include <memory>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/io/Files.h"
#include "tests/support/EngineFixture.h"
#include "vehicle/garage/GarageController.h"

namespace garage_test {

class GarageTest : public testing_support::EngineTest {
 protected:
  GarageTest();
  ~GarageTest() override;

  // The showroom with its holder, started (its first frame has run).
  vehicle::GarageController& Showroom();
  // Events raised by the showroom, as "color 2", "wheel 1", ...
  std::vector<std::string>& events() { return events_; }
  // Profile saves so far.
  int saves() const { return *saves_; }
  platform::SceneObject* Car() const;
  std::string SnapshotFolder() const { return platform::files::Join(dataDir(), "GarageTestCar"); }

  std::shared_ptr<core::PlayerModel> player = std::make_shared<core::PlayerModel>();
  core::DataManager* data = nullptr;

 private:
  testing_support::TempDir content_;
  std::string previousRoot_;
  std::unique_ptr<core::CarData> cars_;
  std::unique_ptr<core::CustomData> colors_, wheels_, tires_;
  std::vector<std::string> events_;
  std::shared_ptr<int> saves_ = std::make_shared<int>(0);
  std::vector<platform::Event<int>::Token> tokens_;
  vehicle::GarageController* showroom_ = nullptr;
};

}  // namespace garage_test
