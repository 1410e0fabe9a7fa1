#pragma once
// Parked cars: the persistent catalogue of parked-car templates, the kerb slots that place one
// of them in place of their placeholder, and the authoring filler of parking floors.
#include <vector>

#include "platform/content/Content.h"
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"

class ParkedCarsContainer : public engine::Component {
 public:
  ENGINE_TYPE(ParkedCarsContainer)
  static engine::Handle<ParkedCarsContainer> instance;
  std::vector<engine::Template*> allCars;
  static void Describe(engine::content::Fields<ParkedCarsContainer>& f) {
    f.Add("allCars", &ParkedCarsContainer::allCars);
  }
  void OnCreate() override;
  void OnDestroy() override;
};

class GenerateRandomCars : public engine::Component {
 public:
  ENGINE_TYPE(GenerateRandomCars)
  engine::Handle<engine::SceneObject> myCar;
  static void Describe(engine::content::Fields<GenerateRandomCars>& f) { f.Add("myCar", &GenerateRandomCars::myCar); }
  void OnStart() override;
};

class DisabledBotGenerator : public engine::Component {
 public:
  ENGINE_TYPE(DisabledBotGenerator)
  std::vector<engine::Template*> listBot;
  std::vector<engine::Handle<engine::Transform>> spawnPoints;
  std::vector<engine::Handle<engine::Transform>> listPoints;
  std::vector<engine::Handle<engine::SceneObject>> listBotF1, listBotF2, listBotF3, listBotF4, listBotF5;
  engine::Handle<engine::Transform> parent;
  float spawnRate = 0.5f;
  static void Describe(engine::content::Fields<DisabledBotGenerator>& f) {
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
  std::vector<engine::Handle<engine::SceneObject>>* Floor(int floor);
};
