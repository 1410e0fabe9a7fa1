#include "level/parking/ParkingArea.h"

#include <cmath>

#include "level/controller/LevelController.h"
#include "platform/core/Time.h"
#include "vehicle/controls/LevelLink.h"

namespace level {

namespace {

// The child `name` of `owner` at `local`, made when the scene left it out.
void Ensure(platform::Handle<platform::Transform>& point, platform::SceneObject& owner, const char* name,
            const platform::Vector3& local) {
  if (point) return;
  platform::SceneObject* made = platform::SceneObject::Create(name, &owner);
  made->transform().set_localPosition(local);
  point = &made->transform();
}

}  // namespace

float ParkingArea::HeadingGap(float a, float b) {
  const float d = std::fmod(std::fmod(a - b, 360.0f) + 540.0f, 360.0f) - 180.0f;
  return std::fabs(d);
}

void ParkingArea::ActivePoint(bool active) {
  if (ParkHere) ParkHere->owner().SetActive(true);
  owner().SetActive(active);
}

bool ParkingArea::CheckWheelBound(const platform::Transform& wheel) const {
  if (!CenterPoint || !Point_01 || !Point_02) return false;
  const platform::Vector3 c = CenterPoint->position();
  const platform::Vector3 along = (Point_01->position() - c).normalized();
  const platform::Vector3 across = (Point_02->position() - c).normalized();
  const platform::Vector3 w = wheel.position() - c;
  if (!(platform::Vector3::Cross(along, w).length() < sizeX)) return false;
  return platform::Vector3::Cross(across, w).length() < sizeZ;
}

bool ParkingArea::CheckBound(const vehicle::VT_CarController& car) const {
  for (const auto* wheel : {&car.FLWheel, &car.FRWheel, &car.RLWheel, &car.RRWheel}) {
    if (!*wheel || !CheckWheelBound(**wheel)) return false;
  }
  return true;
}

bool ParkingArea::CheckAngle(const platform::Transform& target, bool reserve) {
  float h = std::fmod(target.angles().y + 360.0f, 360.0f);
  if (reserve) h = std::fmod(h + 180.0f, 360.0f);
  targetAngle = h;
  return HeadingGap(h, transform().angles().y) <= angleCheck;
}

void ParkingArea::OnStart() {
  colliderBound = FindComponent<platform::Collider>();
  _player = vehicle::LiveProfile();
  Ensure(Point_01, owner(), "Point_01", {0, 0, -3});
  Ensure(Point_02, owner(), "Point_02", {1.6f, 0, offsetZ});
  Ensure(CenterPoint, owner(), "CenterPoint", {0, 0, offsetZ});
}

void ParkingArea::OnUpdate() {
  const float dt = platform::Time::deltaTime();
  notiCoolDown -= dt;
  angleCoolDown -= dt;
}

LevelController* ParkingArea::CurrentLevel() const {
  LevelController* controller = LevelController::Instance.get();
  if (controller == nullptr || !controller->IsPlaying() || !controller->level) return nullptr;
  const auto& points = controller->level->FinishPoints;
  const int index = controller->currentPark;
  if (index < 0 || index >= static_cast<int>(points.size())) return nullptr;
  const platform::Transform* point = points[static_cast<size_t>(index)].get();
  if (point == nullptr) return nullptr;
  const bool mine = point == &transform() || transform().IsChildOf(*point);
  return mine ? controller : nullptr;
}

vehicle::VT_CarController* ParkingArea::TestCar(const platform::Collider& other) {
  if (!checkPark || !contact_.Stay(other, playerTag)) return nullptr;
  carController = level::CarContact::ControllerOf(other);
  vehicle::VT_CarController* car = carController.get();
  if (car == nullptr) return nullptr;
  onBound = CheckBound(*car);
  onAngle = CheckAngle(car->transform(), true);
  return car;
}

}  // namespace level
