/*
 * Runs the full-screen map as a small state machine over open_, closing_ and opening_. ZoomMap
 * pauses the car and starts a delayed step; that step calls ShowStatistics, which fills the panels
 * and slides them in. ExitBtn slides them out, and the completion of its last slide resumes the
 * car and clears the flags. OnDisable resets the state wherever it stands. The renderer's drag
 * callback pans the camera that TakeCamera picked from the running level, and slides_ keeps the
 * tween handles so that a new phase can kill the previous one's.
 */
#include "screens/hud/MiniMapDrag.h"

#include <cmath>

#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "level/controller/MapIcons.h"
#include "platform/core/Time.h"
#include "platform/i18n/Localization.h"
#include "platform/tween/Tweens.h"
#include "screens/hud/UIIngame.h"

namespace screens {

ENGINE_REGISTER(MiniMapDrag)
ENGINE_METHOD(MiniMapDrag, ZoomMap)
ENGINE_METHOD(MiniMapDrag, ExitBtn)

namespace {
constexpr float kOpenDelay = 0.25f;  // unscaled: the map opens over a paused run
constexpr float kSlideTime = 0.25f;
// Negative, so the camera moves against the drag and the map seems to follow the pointer.
constexpr float kPanFactor = -10.0f;
// Anchored x of each panel when shown and when away.
constexpr float kLeftIn = 300, kLeftOut = -300;
constexpr float kRightIn = -223, kRightOut = 223;
constexpr float kExitIn = -119, kExitOut = 119;

float Ratio(int part, int whole) {
  // With nothing to count the bar is empty instead of dividing by zero. A count above its total,
  // such as 7 of 5, is held at a full bar.
  if (whole <= 0) return 0;
  return std::clamp(static_cast<float>(part) / static_cast<float>(whole), 0.0f, 1.0f);
}

void AnimHud(core::Animate how) {
  core::UIManager* screens = core::UIManager::Instance.get();
  if (auto* hud = screens != nullptr ? dynamic_cast<UIIngame*>(screens->Ingame.get()) : nullptr) hud->AnimUI(how);
}
}  // namespace

void MiniMapDrag::Describe(platform::content::Fields<MiniMapDrag>& f) {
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
    renderer->onDrag = [this](const platform::Vector3& start, const platform::Vector3& now) {
      OnDragInMinimapRendererArea(start, now);
    };
  }
  if (core::GameController* game = core::GameController::Instance.get()) _player = game->_player;
}

void MiniMapDrag::TakeCamera() {
  if (level::LevelController* controller = level::LevelController::Instance.get()) {
    if (platform::Transform* zoom = controller->minimapCameraZoom.get()) {
      miniMapCamera = zoom->owner().FindComponent<platform::minimap::MinimapCamera>();
      // The scene's own bounds, when it has them.
      if (const auto* bounds = zoom->owner().FindComponent<level::MapPanBounds>()) {
        // A camera without MapPanBounds leaves both corners as they were.
        TopLeft = bounds->TopLeft;
        bottomRight = bounds->bottomRight;
      }
    }
    if (auto* renderer = miniMapRenderer.get()) renderer->Show(miniMapCamera.get());
  }
}

// Clearing open_ does two jobs: ZoomMap would otherwise refuse the next press, and an opening step
// still waiting out its delay finds the flag down and shows nothing. The car isn't resumed here;
// that belongs to ExitBtn's completion.
void MiniMapDrag::OnDisable() {
  // The HUD went away with the map open (the run ended under it): the next run finds it closed.
  for (auto& slide : slides_) slide.Kill();
  slides_.clear();
  if (open_ && owner().childCount() > 0) owner().GetChild(0)->SetActive(false);
  open_ = false;
  closing_ = false;
}

void MiniMapDrag::OnUpdate() {
  const level::LevelController* controller = level::LevelController::Instance.get();
  if (controller == nullptr) return;
  if (platform::ui::Text* clock = time.get()) clock->text = controller->TimeMiniMap;
}

void MiniMapDrag::ZoomMap() {
  // A second press while the map opens or stands open does nothing.
  if (open_) return;
  level::LevelController* controller = level::LevelController::Instance.get();
  if (controller == nullptr) return;
  // Set only once a level controller is known: with none, the press leaves the map closed and can
  // be repeated.
  open_ = true;
  closing_ = false;
  // The HUD can stay up from one level to the next: the running level's map camera.
  TakeCamera();
  if (core::GameController* game = core::GameController::Instance.get()) _player = game->_player;
  controller->PauseCar(true);
  controller->SetItemRotationFocus(true);
  AnimHud(core::Animate::ShowOut);
  // The number tells openings apart. If the HUD is disabled during the delay and the map is opened
  // again, opening_ goes from 1 to 2; the first step wakes with id 1, sees 2 and does nothing, so
  // the panels aren't started twice.
  const int opening = ++opening_;
  StartRoutine([](MiniMapDrag* self, int id) -> platform::Routine {
    co_await platform::WaitRealSeconds(kOpenDelay);
    if (self->opening_ == id && self->open_ && !self->closing_) self->ShowStatistics();
  }(this, opening));
}

void MiniMapDrag::ShowStatistics() {
  if (owner().childCount() > 0) owner().GetChild(0)->SetActive(true);
  const level::LevelController* controller = level::LevelController::Instance.get();
  if (controller != nullptr && controller->carController) {
    const platform::Transform& car = controller->carController->transform();
    const platform::Vector3 p = car.position();
    if (auto* t = playerPos.get()) {
      // The floor rounds towards minus infinity where a bare cast would cut towards zero: -3.2
      // shows as -4, not -3.
      t->text = platform::i18n::Format("Position: {0},{1}", {static_cast<long long>(std::floor(p.x)),
                                                              static_cast<long long>(std::floor(p.z))});
    }
    if (auto* t = playerRotation.get()) {
      t->text = platform::i18n::Format("Rotation: {0}", {static_cast<long long>(std::floor(car.localAngles().y))});
    }
  }
  int completed = 0, stars = 0;
  if (_player != nullptr) {
    for (const auto& record : _player->levelData) {
      // Open-world records count towards neither figure. Among the rest a level is completed from
      // one star up, and a negative star count adds 0: records of 3, 0 and 2 stars give 5 stars
      // and 2 completed.
      if (record == nullptr || record->Mode == core::LEVEL_MODE::OPENWORLD) continue;
      stars = core::AddSaturated(stars, std::max(record->currentStar, 0));
      if (record->currentStar >= 1) ++completed;
    }
  }
  int total = 0, maxStars = 0, cars = 0;
  if (const core::DataManager* data = core::DataManager::Instance.get()) {
    total = data->TotalLevel();
    // Three stars for each level of these two modes: 20 and 10 levels would make 90.
    maxStars = 3 * static_cast<int>(data->GetLevelByMode(core::LEVEL_MODE::ACADEMY).size() +
                                    data->GetLevelByMode(core::LEVEL_MODE::PLAZA).size());
    cars = data->cars != nullptr ? static_cast<int>(data->cars->listCars.size()) : 0;
  }
  const int owned = _player != nullptr ? static_cast<int>(_player->listCar.size()) : 0;
  if (auto* t = totalLevelCompleted.get()) {
    t->text = platform::i18n::Format("Total Level Completed: {0}/{1}", {completed, total});
  }
  if (auto* fill = fillLevel.get()) fill->set_fillAmount(Ratio(completed, total));
  if (auto* t = totalStar.get()) t->text = platform::i18n::Format("Total star: {0}/{1}", {stars, maxStars});
  if (auto* fill = fillStar.get()) fill->set_fillAmount(Ratio(stars, maxStars));
  if (auto* t = totalCar.get()) t->text = platform::i18n::Format("Total Car: {0}/{1}", {owned, cars});
  if (auto* fill = fillCar.get()) fill->set_fillAmount(Ratio(owned, cars));

  // Earlier slides are killed before the panels are put at their outer x, since they would compete
  // with the new ones for the same positions.
  for (auto& s : slides_) s.Kill();
  slides_.clear();
  auto from = [](platform::RectTransform* rect, float x) {
    if (rect == nullptr) return;
    platform::Vector2 at = rect->anchoredPosition();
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

void MiniMapDrag::Slide(platform::RectTransform* rect, float to, std::function<void()> done) {
  if (rect == nullptr) {
    // A missing panel still reports completion, at once. ExitBtn hangs its whole clean-up on this,
    // so the map can close even without an exitBtn.
    if (done) done();
    return;
  }
  auto& tween = platform::Tweens::AnchorPosX(*rect, to, kSlideTime);
  tween.SetEase(platform::Ease::Linear);
  if (done) tween.OnComplete(std::move(done));
  slides_.emplace_back(tween);
}

void MiniMapDrag::ExitBtn() {
  // A press while the map is closed or already sliding out is ignored, so the clean-up is set up
  // once for each opening.
  if (!open_ || closing_) return;
  closing_ = true;
  for (auto& s : slides_) s.Kill();
  slides_.clear();
  Slide(contentLeft.get(), kLeftOut);
  Slide(ContentRight.get(), kRightOut);
  // One slide carries the clean-up for all three, which share kSlideTime and start together. Until
  // it runs open_ stays true, so ZoomMap ignores presses during the slide out.
  Slide(exitBtn.get(), kExitOut, [this] {
    if (level::LevelController* controller = level::LevelController::Instance.get()) {
      controller->PauseCar(false);
      controller->SetItemRotationFocus(false);
    }
    if (owner().childCount() > 0) owner().GetChild(0)->SetActive(false);
    AnimHud(core::Animate::ShowIn);
    open_ = false;
    closing_ = false;
  });
}

bool MiniMapDrag::OutOfSize(const platform::Vector3& pos) const {
  // The bounds are flat: their y holds world z, with TopLeft.y the larger. A point exactly on an
  // edge is inside; with the default corners z 1000 passes and 1001 is out.
  return pos.x > bottomRight.x || pos.x < TopLeft.x || pos.z < bottomRight.y || pos.z > TopLeft.y;
}

void MiniMapDrag::OnDragInMinimapRendererArea(const platform::Vector3& start, const platform::Vector3& now) {
  platform::minimap::MinimapCamera* cam = miniMapCamera.get();
  const level::LevelController* controller = level::LevelController::Instance.get();
  if (cam == nullptr) return;
  const float t = platform::Time::deltaTime();
  // The distance is taken from where the drag began, not from the previous call, and scaled by
  // frame time below, so it acts as a speed: 5 units from the start at 0.02 s a frame moves the
  // camera by -10 * 5 * 0.02 = -1.
  const float dx = kPanFactor * (now.x - start.x);
  const float dz = kPanFactor * (now.z - start.z);
  const float dy = kPanFactor * (now.y - start.y);
  platform::Transform& pose = cam->transform();
  const platform::Vector3 at = pose.position();
  const float x = at.x + dx * t, z = at.z + dz * t;
  // The step is refused whole when either axis would leave the bounds, so the camera doesn't slide
  // along an edge.
  if (x < TopLeft.x || x > bottomRight.x || z < bottomRight.y || z > TopLeft.y) return;
  if (controller != nullptr && !controller->canDragMiniMap) return;
  pose.set_position({x, at.y + dy * t, z});
}

}  // namespace screens
