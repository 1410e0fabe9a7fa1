// The set-ups and rules that the police chase, the open world and taxi missions add to the
// level controller. Until those modes are built, each set-up logs that its mode is not
// available and leaves the scene as it is; the rule hooks answer as for a plain level.
#include "core/flow/GameController.h"
#include "level/controller/LevelController.h"
#include "platform/log/Log.h"

namespace level {

namespace {
void Unavailable(const char* what) {
  platform::Log::Warning(std::string("[LevelController] ") + what + " is not available");
}
}  // namespace

void LevelController::EnterLevelPolice() { Unavailable("The police chase"); }
void LevelController::PrepareLevelPolice() { Unavailable("The police chase"); }
void LevelController::StartLevelPolice() { Unavailable("The police chase"); }
void LevelController::StartOpenWorld() { Unavailable("The open world"); }
void LevelController::PrepareLevelOpenWorld(const core::LevelModel* levelModel) {
  challengeLevel = levelModel;
  Unavailable("The open world's challenge level");
}
void LevelController::StartMissonLevel() { Unavailable("The open world's mission"); }
void LevelController::StartCity() { Unavailable("The open world"); }
void LevelController::EnterTaxiLevel(const LevelTaxi* /*taxi*/) { Unavailable("The taxi mission"); }

void LevelController::CrashTarget() {}
bool LevelController::PoliceTimeChasing() const { return false; }
bool LevelController::PoliceProtectTarget() const { return false; }
platform::Transform* LevelController::PoliceStartPoint() const { return nullptr; }
void LevelController::TaxiTimeCounter() {}
void LevelController::OpenWorldCounters() {}

}  // namespace level
