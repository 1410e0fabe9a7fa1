#include "core/util/UtilComponents.h"

#include <algorithm>
#include <cmath>

#include "core/data/DataManager.h"
#include "core/util/Helpers.h"
#include "platform/app/Application.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Overlay.h"
#include "platform/util/Format.h"
#include "platform/i18n/Localization.h"

namespace core {

ENGINE_REGISTER(InputReceiveManager)
ENGINE_REGISTER(Rotation)
ENGINE_REGISTER(CanvasScale)
ENGINE_REGISTER(FPSDisplay)
ENGINE_REGISTER(VersionInfo)
ENGINE_REGISTER(CharacterControl)
ENGINE_REGISTER(TrafficData)

void InputReceiveManager::OnUpdate() {
  if (platform::Input::touchTotal() == 0 || platform::Input::TouchAt(0).phase != platform::TouchPhase::Began) return;
  if (!Helpers::isOverUI()) {
    isOverUI = false;
    return;
  }
  isOverUI = true;
  if (isClick) return;
  isClick = true;
  CallLater("ClearClick", clickTime, [this] { isClick = false; });
}

void Rotation::OnStart() {
  inputReceiveManager = InputReceiveManager::Instance.get() != nullptr
                            ? InputReceiveManager::Instance.get()
                            : platform::SceneObject::FindFirst<InputReceiveManager>();
  targetRotation = 0;
  currentScaleSpeed = 1;
  tempDelta = scaleSpeedIdle * speedRotation;
}

void Rotation::OnPostUpdate() {
  if (isDrag) return;
  const float dt = platform::Time::deltaTime();
  if (platform::Input::touchTotal() > 0) {
    const platform::Touch touch = platform::Input::TouchAt(0);
    const platform::Vector3 position{touch.position.x, touch.position.y, 0};
    if (touch.phase == platform::TouchPhase::Began) {
      firstPos = position;
      lastPos = position;
    } else if (touch.phase == platform::TouchPhase::Moved) {
      delta = position - lastPos;
      lastPos = position;
    }
  }
  if (delta.lengthSquared() >= 1e-10f) {
    temx = delta.x * xSensitivity;
    temy = delta.y * ySensitivity;
    float amount = std::sqrt(temx * temx + temy * temy);
    if (temx < 0) amount = -amount;
    yPhaseTarget = amount;
    targetRotation += amount;
    rotateDir = targetRotation > 0 ? -1 : 1;
    delta = platform::Vector3::zero();
  }
  platform::SceneObject* car = Car.get();
  const float step = tempDelta * dt;
  if (std::abs(targetRotation) > step) {
    if (car != nullptr)
      car->transform().Rotate(platform::Vector3::up(), -tempDelta * static_cast<float>(rotateDir) * dt);
    targetRotation =
        std::abs(targetRotation) <= step ? 0 : targetRotation + tempDelta * static_cast<float>(rotateDir) * dt;
    currentScaleSpeed = scaleSpeedIdle;
  } else {
    currentScaleSpeed += (1 - currentScaleSpeed) * std::clamp(dt * 6, 0.0f, 1.0f);
    if (car != nullptr) {
      car->transform().Rotate(platform::Vector3::up(),
                              -currentScaleSpeed * speedRotation * dt * static_cast<float>(rotateDir));
    }
  }
}

void CanvasScale::OnCreate() {
  const float aspect = static_cast<float>(platform::Application::ScreenWidth()) /
                       static_cast<float>(platform::Application::ScreenHeight());
  if (aspect >= 1.7777778f) return;
  if (auto* scaler = FindComponent<platform::ui::CanvasScaler>()) scaler->matchWidthOrHeight = 0;
}

std::string FPSDisplay::Label() const {
  // Before the first frame there is no frame time to show a rate for.
  const float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
  return platform::StringFormat("{0:0.0} ms ({1:0.} fps)", {deltaTime * 1000.0f, fps});
}

void FPSDisplay::OnUpdate() {
  deltaTime += (platform::Time::realDeltaTime() - deltaTime) * 0.1f;
  const int w = platform::Application::ScreenWidth();
  const int h = platform::Application::ScreenHeight();
  const int size = h * 2 / 100;
  platform::ui::Overlay::Label({0, 0, static_cast<float>(w), static_cast<float>(size)}, Label(), size,
                             platform::Color(0, 0, 0.5f, 1));
}

void VersionInfo::OnStart() {
  if (!txtVersion) txtVersion = FindComponent<platform::ui::Text>();
  UpdateVersionInfo();
}

void VersionInfo::UpdateVersionInfo() {
  if (DataManager* data = DataManager::Instance.get()) bundleVersion = data->version;
  if (platform::ui::Text* label = txtVersion.get()) {
    label->text = platform::i18n::Format("VERSION {0} [{1}]", {platform::Application::Version(), bundleVersion});
  }
}

void CharacterControl::OnStart() {
  platform::Input::SetCursorLocked(true);
  cam = transform().Find("Camera");
}

void CharacterControl::OnUpdate() {
  const float dt = platform::Time::deltaTime();
  transform().Rotate(platform::Vector3::up(), platform::Input::AxisValue("Mouse X"));
  xRotation = std::clamp(xRotation - platform::Input::AxisValue("Mouse Y"), -70.0f, 70.0f);
  if (platform::Transform* c = cam.get()) c->set_localAngles({xRotation, 0, 0});
  const float run = platform::Input::KeyHeld(platform::KeyCode::LeftShift) ? 1.4f : 1.0f;
  const platform::Vector3 move = transform().right() * platform::Input::AxisValue("Horizontal") +
                               transform().forward() * platform::Input::AxisValue("Vertical");
  transform().Translate(move * (speed * run * dt), platform::Space::World);
}

}  // namespace core
