/*
 * Keeps a marker on screen at a target's projected position. SetUp supplies the car, target and
 * camera; OnPostUpdate then projects the target, lets Place hold the point inside the screen, and
 * moves the marker's rect there. Place works on its arguments alone, so no position carries over
 * from one frame to the next.
 */
#include "screens/hud/ArrowMarker.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/ui/Canvas.h"

namespace screens {

ENGINE_REGISTER(ArrowMarker)

void ArrowMarker::Describe(platform::content::Fields<ArrowMarker>& f) {
  f.Add("current", &ArrowMarker::current)
      .Add("cam", &ArrowMarker::cam)
      .Add("img", &ArrowMarker::img)
      .Add("meterTxt", &ArrowMarker::meterTxt)
      .Add("target", &ArrowMarker::target)
      .Add("offset", &ArrowMarker::offset)
      .Add("meter", &ArrowMarker::meter);
}

void ArrowMarker::SetUp(platform::Transform* currentTrans, platform::Transform* targetV3, platform::Camera* camera) {
  current = currentTrans;
  target = targetV3;
  cam = camera;
}

platform::Vector2 ArrowMarker::Place(platform::Vector2 p, bool behind, platform::Vector2 marker,
                                     platform::Vector2 screen) {
  // The bounds below use twice these values, so the point stays at least 1.3 marker sizes from an
  // edge: for a marker 100 wide on a screen 1000 wide, x runs from 130 to 870.
  const float w = 0.65f * marker.x, h = 0.65f * marker.y;
  const float W = screen.x, H = screen.y;
  // A target behind the car is thrown to the other side and the clamp then pulls it in: with that
  // same marker, x 300 becomes 935, then 870. Only x is switched; y keeps its projected height.
  if (behind) p.x = p.x < static_cast<float>(static_cast<int>(W) / 2) ? W - w : w;
  // On a screen too small for the margins the far bound wins (never a range upside down).
  return {std::min(std::max(p.x, 2 * w), W - 2 * w), std::min(std::max(p.y, 2 * h), H - 2 * h)};
}

void ArrowMarker::OnPostUpdate() {
  platform::ui::Image* image = img.get();
  platform::Transform* car = current.get();
  platform::Transform* goal = target.get();
  platform::Camera* camera = cam.get();
  if (image == nullptr || car == nullptr || goal == nullptr || camera == nullptr) return;
  platform::RectTransform* rect = owner().rectTransform();
  const platform::RectTransform* imageRect = image->owner().rectTransform();
  if (rect == nullptr || imageRect == nullptr) return;
  const platform::Vector3 aim = goal->position() + offset;
  const platform::Vector3 projected = camera->WorldToScreenPoint(aim);
  // Measured from the car, not the camera, and without the offset. A target exactly abreast gives
  // 0 and counts as ahead.
  const bool behind = platform::Vector3::Dot(goal->position() - car->position(), car->forward()) < 0;
  const platform::Rect shown = platform::ui::ScreenRect(*imageRect);
  const platform::Vector2 screen(static_cast<float>(platform::Application::ScreenWidth()),
                               static_cast<float>(platform::Application::ScreenHeight()));
  const platform::Vector2 at = Place({projected.x, projected.y}, behind, {shown.width, shown.height}, screen);
  // The marker's pivot goes to that screen point.
  const platform::RectTransform* parent =
      owner().parent() != nullptr ? owner().parent()->rectTransform() : nullptr;
  if (parent == nullptr) return;
  const platform::Vector2 local = platform::ui::ScreenToLocal(*parent, at);
  rect->set_position(parent->TransformPoint({local.x, local.y, 0}));
}

}  // namespace screens
