#include "level/traffic/ParkedCars.h"

#include "platform/log/Log.h"
#include "platform/util/Random.h"

namespace level {

platform::Handle<ParkedCarsContainer> ParkedCarsContainer::instance;

ENGINE_REGISTER(ParkedCarsContainer)
ENGINE_REGISTER(GenerateRandomCars)
ENGINE_REGISTER(DisabledBotGenerator)

void ParkedCarsContainer::OnCreate() {
  if (instance && instance.get() != this) {
    platform::Destroy(&owner());
    return;
  }
  instance = this;
  platform::KeepAcrossScenes(&owner());
}

void ParkedCarsContainer::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void GenerateRandomCars::OnStart() {
  if (!myCar) return;
  ParkedCarsContainer* cars = ParkedCarsContainer::instance.get();
  std::vector<platform::Template*> templates;
  if (cars != nullptr) {
    for (platform::Template* t : cars->allCars) {
      if (t != nullptr) templates.push_back(t);
    }
  }
  if (templates.empty()) {
    // Without a catalogue the placeholder stays.
    platform::Log::Warning("Parked cars: no parked-car template available; '" + owner().name() +
                           "' keeps its placeholder");
    return;
  }
  platform::Destroy(myCar.get());
  const platform::Template* pick =
      templates[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(templates.size())))];
  platform::SceneObject* car = platform::Instantiate(*pick, &owner());
  car->transform().set_localPosition(platform::Vector3::zero());
  car->transform().set_localRotation(platform::Quaternion::identity());
  myCar = car;
}

std::vector<platform::Handle<platform::SceneObject>>* DisabledBotGenerator::Floor(int floor) {
  switch (floor) {
    case 1: return &listBotF1;
    case 2: return &listBotF2;
    case 3: return &listBotF3;
    case 4: return &listBotF4;
    case 5: return &listBotF5;
    default: return nullptr;
  }
}

void DisabledBotGenerator::AddpointToList() {
  listPoints.clear();
  for (const auto& s : spawnPoints) {
    platform::Transform* floor = s.get();
    if (floor == nullptr) continue;
    for (int i = 0; i < floor->childCount(); ++i) listPoints.emplace_back(floor->GetChild(i));
  }
}

void DisabledBotGenerator::ClearBotF(int floor) {
  auto* list = Floor(floor);
  if (list == nullptr) return;
  for (const auto& car : *list) {
    if (platform::SceneObject* o = car.get()) platform::DestroyNow(o);
  }
  list->clear();
}

void DisabledBotGenerator::SpawnBotF(int floor) {
  auto* list = Floor(floor);
  if (list == nullptr) return;
  ClearBotF(floor);
  if (floor > static_cast<int>(spawnPoints.size()) || listBot.empty()) return;
  platform::Transform* places = spawnPoints[static_cast<size_t>(floor - 1)].get();
  if (places == nullptr) return;
  for (int i = 0; i < places->childCount(); ++i) {
    platform::Transform* place = places->GetChild(i);
    if (platform::Random::value() >= spawnRate) continue;
    // Every template of the list can be placed.
    platform::Template* t = listBot[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(listBot.size())))];
    if (t == nullptr) continue;
    platform::SceneObject* car = platform::Instantiate(*t, place->position(), place->rotation(),
                                                   parent ? &parent->owner() : nullptr);
    list->emplace_back(car);
  }
}

void DisabledBotGenerator::ClearBot() {
  platform::Transform* p = parent.get();
  if (p == nullptr) return;
  while (p->childCount() > 0) platform::DestroyNow(&p->GetChild(p->childCount() - 1)->owner());
}

}  // namespace level
