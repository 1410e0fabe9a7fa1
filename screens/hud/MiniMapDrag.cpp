#include "screens/hud/MiniMapDrag.h"

#include <cmath>

#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "level/controller/MapIcons.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "screens/hud/UIIngame.h"

ENGINE_REGISTER(MiniMapDrag)
ENGINE_METHOD(MiniMapDrag, ZoomMap)
ENGINE_METHOD(MiniMapDrag, ExitBtn)

namespace {
constexpr float kOpenDelay = 0.25f;  // unscaled: the map opens over a paused run
constexpr float kSlideTime = 0.25f;
constexpr float kPanFactor = -10.0f;
// Anchored x of each panel when shown and when away.
constexpr float kLeftIn = 300, kLeftOut = -300;
constexpr float kRightIn = -223, kRightOut = 223;
constexpr float kExitIn = -119, kExitOut = 119;

float Ratio(int part, int whole) {
  if (whole <= 0) return 0;
  return std::clamp(static_cast<float>(part) / static_cast<float>(whole), 0.0f, 1.0f);
}

void AnimHud(Animate how) {
  UIManager* screens = UIManager::Instance.get();
  if (auto* hud = screens != nullptr ? dynamic_cast<UIIngame*>(screens->Ingame.get()) : nullptr) hud->AnimUI(how);
}
}  // namespace

void MiniMapDrag::Describe(engine::content::Fields<MiniMapDrag>& f) {
  using M = MiniMapDrag;
  f.Add("miniMapCamera", &M::miniMapCamera)
      .Add("miniMapRenderer", &M::miniMapRenderer)
      .Add("TopLeft", &M::TopLeft)
      .Add("bottomRight", &M::bottomRight)
      .Add("contentLeft", &M::contentLeft)
      .Add("ContentRight", &M::ContentRight)
      .Add("exitBtn", &M::exitBtn)
      .Add("playerPos", &M::playerPos)
      .Add("playerRotation", &M::playerRotation)
      .Add("time", &M::time)
      .Add("totalLevelCompleted", &M::totalLevelCompleted)
      .Add("totalStar", &M::totalStar)
      .Add("totalCar", &M::totalCar)
      .Add("fillLevel", &M::fillLevel)
      .Add("fillStar", &M::fillStar)
      .Add("fillCar", &M::fillCar);
}

void MiniMapDrag::OnEnable() {
  TakeCamera();
  if (auto* renderer = miniMapRenderer.get()) {
    renderer->onDrag = [this](const engine::Vector3& start, const engine::Vector3& now) {
      OnDragInMinimapRendererArea(start, now);
    };
  }
  if (GameController* game = GameController::Instance.get()) _player = game->_player;
}

void MiniMapDrag::TakeCamera() {
  if (LevelController* controller = LevelController::Instance.get()) {
    if (engine::Transform* zoom = controller->minimapCameraZoom.get()) {
      miniMapCamera = zoom->owner().FindComponent<engine::minimap::MinimapCamera>();
      // The scene's own bounds, when it has them.
      if (const auto* bounds = zoom->owner().FindComponent<MapPanBounds>()) {
        TopLeft = bounds->TopLeft;
        bottomRight = bounds->bottomRight;
      }
    }
    if (auto* renderer = miniMapRenderer.get()) renderer->Show(miniMapCamera.get());
  }
}

void MiniMapDrag::OnUpdate() {
  const LevelController* controller = LevelController::Instance.get();
  if (controller == nullptr) return;
  if (engine::ui::Text* clock = time.get()) clock->text = controller->TimeMiniMap;
}

void MiniMapDrag::ZoomMap() {
  // A second press while the map opens or stands open does nothing.
  if (open_) return;
  LevelController* controller = LevelController::Instance.get();
  if (controller == nullptr) return;
  open_ = true;
  closing_ = false;
  // The HUD can stay up from one level to the next: the running level's map camera.
  TakeCamera();
  if (GameController* game = GameController::Instance.get()) _player = game->_player;
  controller->PauseCar(true);
  controller->SetItemRotationFocus(true);
  AnimHud(Animate::ShowOut);
  const int opening = ++opening_;
  StartRoutine([](MiniMapDrag* self, int id) -> engine::Routine {
    co_await engine::WaitRealSeconds(kOpenDelay);
    if (self->opening_ == id && self->open_ && !self->closing_) self->ShowStatistics();
  }(this, opening));
}

void MiniMapDrag::ShowStatistics() {
  if (owner().childCount() > 0) owner().GetChild(0)->SetActive(true);
  const LevelController* controller = LevelController::Instance.get();
  if (controller != nullptr && controller->carController) {
    const engine::Transform& car = controller->carController->transform();
    const engine::Vector3 p = car.position();
    if (auto* t = playerPos.get()) {
      t->text = "Position: " + std::to_string(static_cast<long long>(std::floor(p.x))) + "," +
                std::to_string(static_cast<long long>(std::floor(p.z)));
    }
    if (auto* t = playerRotation.get()) {
      t->text = "Rotation: " + std::to_string(static_cast<long long>(std::floor(car.localAngles().y)));
    }
  }
  int completed = 0, stars = 0;
  if (_player != nullptr) {
    for (const auto& record : _player->levelData) {
      if (record == nullptr || record->Mode == LEVEL_MODE::OPENWORLD) continue;
      stars += std::max(record->currentStar, 0);
      if (record->currentStar >= 1) ++completed;
    }
  }
  int total = 0, maxStars = 0, cars = 0;
  if (const DataManager* data = DataManager::Instance.get()) {
    total = data->TotalLevel();
    maxStars = 3 * static_cast<int>(data->GetLevelByMode(LEVEL_MODE::ACADEMY).size() +
                                    data->GetLevelByMode(LEVEL_MODE::PLAZA).size());
    cars = data->cars != nullptr ? static_cast<int>(data->cars->listCars.size()) : 0;
  }
  const int owned = _player != nullptr ? static_cast<int>(_player->listCar.size()) : 0;
  if (auto* t = totalLevelCompleted.get()) {
    t->text = "Total Level Completed: " + std::to_string(completed) + "/" + std::to_string(total);
  }
  if (auto* fill = fillLevel.get()) fill->set_fillAmount(Ratio(completed, total));
  if (auto* t = totalStar.get()) t->text = "Total star: " + std::to_string(stars) + "/" + std::to_string(maxStars);
  if (auto* fill = fillStar.get()) fill->set_fillAmount(Ratio(stars, maxStars));
  if (auto* t = totalCar.get()) t->text = "Total Car: " + std::to_string(owned) + "/" + std::to_string(cars);
  if (auto* fill = fillCar.get()) fill->set_fillAmount(Ratio(owned, cars));

  for (auto& s : slides_) s.Kill();
  slides_.clear();
  auto from = [](engine::RectTransform* rect, float x) {
    if (rect == nullptr) return;
    engine::Vector2 at = rect->anchoredPosition();
    at.x = x;
    rect->set_anchoredPosition(at);
  };
  from(contentLeft.get(), kLeftOut);
  from(ContentRight.get(), kRightOut);
  from(exitBtn.get(), kExitOut);
  Slide(contentLeft.get(), kLeftIn);
  Slide(ContentRight.get(), kRightIn);
  Slide(exitBtn.get(), kExitIn);
}

void MiniMapDrag::Slide(engine::RectTransform* rect, float to, std::function<void()> done) {
  if (rect == nullptr) {
    if (done) done();
    return;
  }
  auto& tween = engine::Tweens::AnchorPosX(*rect, to, kSlideTime);
  tween.SetEase(engine::Ease::Linear);
  if (done) tween.OnComplete(std::move(done));
  slides_.emplace_back(tween);
}

void MiniMapDrag::ExitBtn() {
  if (!open_ || closing_) return;
  closing_ = true;
  for (auto& s : slides_) s.Kill();
  slides_.clear();
  Slide(contentLeft.get(), kLeftOut);
  Slide(ContentRight.get(), kRightOut);
  Slide(exitBtn.get(), kExitOut, [this] {
    if (LevelController* controller = LevelController::Instance.get()) {
      controller->PauseCar(false);
      controller->SetItemRotationFocus(false);
    }
    if (owner().childCount() > 0) owner().GetChild(0)->SetActive(false);
    AnimHud(Animate::ShowIn);
    open_ = false;
    closing_ = false;
  });
}

bool MiniMapDrag::OutOfSize(const engine::Vector3& pos) const {
  return pos.x > bottomRight.x || pos.x < TopLeft.x || pos.z < bottomRight.y || pos.z > TopLeft.y;
}

void MiniMapDrag::OnDragInMinimapRendererArea(const engine::Vector3& start, const engine::Vector3& now) {
  engine::minimap::MinimapCamera* cam = miniMapCamera.get();
  const LevelController* controller = LevelController::Instance.get();
  if (cam == nullptr) return;
  const float t = engine::Time::deltaTime();
  const float dx = kPanFactor * (now.x - start.x);
  const float dz = kPanFactor * (now.z - start.z);
  const float dy = kPanFactor * (now.y - start.y);
  engine::Transform& pose = cam->transform();
  const engine::Vector3 at = pose.position();
  const float x = at.x + dx * t, z = at.z + dz * t;
  if (x < TopLeft.x || x > bottomRight.x || z < bottomRight.y || z > TopLeft.y) return;
  if (controller != nullptr && !controller->canDragMiniMap) return;
  pose.set_position({x, at.y + dy * t, z});
}
