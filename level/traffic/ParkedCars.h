#pragma once
// Parked cars: the persistent catalogue of parked-car templates, the kerb slots that place one
// of them in place of their placeholder, and the authoring filler of parking floors.
#include <vector>

#include "platform/content/Content.h"
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"

namespace level {

class ParkedCarsContainer : public platform::Component {
 public:
  ENGINE_TYPE(ParkedCarsContainer)
  static platform::Handle<ParkedCarsContainer> instance;
  std::vector<platform::Template*> allCars;
  static void Describe(platform::content::Fields<ParkedCarsContainer>& f) {
    f.Add("allCars", &ParkedCarsContainer::allCars);
  }
  void OnCreate() override;
  void OnDestroy() override;
};

class GenerateRandomCars : public platform::Component {
 public:
  ENGINE_TYPE(GenerateRandomCars)
  platform::Handle<platform::SceneObject> myCar;
  static void Describe(platform::content::Fields<GenerateRandomCars>& f) { f.Add("myCar", &GenerateRandomCars::myCar); }
  void OnStart() override;
};

class DisabledBotGenerator : public platform::Component {
 public:
  ENGINE_TYPE(DisabledBotGenerator)
  std::vector<platform::Template*> listBot;
  std::vector<platform::Handle<platform::Transform>> spawnPoints;
  std::vector<platform::Handle<platform::Transform>> listPoints;
  std::vector<platform::Handle<platform::SceneObject>> listBotF1, listBotF2, listBotF3, listBotF4, listBotF5;
  platform::Handle<platform::Transform> parent;
  float spawnRate = 0.5f;
  static void Describe(platform::content::Fields<DisabledBotGenerator>& f) {
    f.Add("listBot", &DisabledBotGenerator::listBot)
        .Add("spawnPoints", &DisabledBotGenerator::spawnPoints)
        .Add("parent", &DisabledBotGenerator::parent)
        .Add("spawnRate", &DisabledBotGenerator::spawnRate);
  }
  void AddpointToList();
  void ClearPoint() { listPoints.clear(); }
  // Floor k (1 to 5).
  void SpawnBotF(int floor);
  void ClearBotF(int floor);
  void ClearBot();
  void OnStart() override { AddpointToList(); }

 private:
  std::vector<platform::Handle<platform::SceneObject>>* Floor(int floor);
};

}  // namespace level
