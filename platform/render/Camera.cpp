#include "platform/render/Camera.h"

#include <cmath>

#include "platform/app/Application.h"
#include "platform/content/Content.h"

namespace platform {

ENGINE_REGISTER(Camera)

void Camera::Describe(content::Fields<Camera>& f) {
  f.Add("fieldOfView", &Camera::fieldOfView)
      .Add("nearClipPlane", &Camera::nearClipPlane)
      .Add("farClipPlane", &Camera::farClipPlane)
      .Add("clearFlags", &Camera::clearFlags)
      .Add("backgroundColor", &Camera::backgroundColor)
      // {"<layer name>": distance, ...}
      .Custom("layerCullDistances", [](Camera& self, const content::Json& json, content::LoadContext& ctx) {
        if (!json.is_object()) ctx.Fail("expected {\"<layer name>\": distance}");
        for (const auto& [name, value] : json.items()) {
          const int layer = Layers::NameToLayer(name);
          if (layer < 0) ctx.Fail("unknown layer '" + name + "'");
          content::ReadValue(value, self.layerCullDistances[static_cast<size_t>(layer)], ctx);
        }
      });
}

Camera* Camera::main() {
  for (SceneObject* object : SceneObject::FindObjectsWithTag("MainCamera")) {
    if (auto* camera = object->FindComponent<Camera>(); camera != nullptr && camera->enabled()) return camera;
  }
  return nullptr;
}

float Camera::aspect() const {
  const int height = Application::ScreenHeight();
  return height > 0 ? static_cast<float>(Application::ScreenWidth()) / static_cast<float>(height) : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one()).inverse();
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector4 clip = projectionMatrix() * (worldToCameraMatrix() * Vector4(world.x, world.y, world.z, 1));
  if (std::fabs(clip.w) < 1e-12f) return {0, 0, 0};
  const float width = static_cast<float>(Application::ScreenWidth());
  const float height = static_cast<float>(Application::ScreenHeight());
  return {(clip.x / clip.w + 1) * 0.5f * width, (clip.y / clip.w + 1) * 0.5f * height, clip.w};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const float width = static_cast<float>(Application::ScreenWidth());
  const float height = static_cast<float>(Application::ScreenHeight());
  const float halfHeight = std::tan(fieldOfView * 0.5f * Scalar::Deg2Rad) * screen.z;
  const float halfWidth = halfHeight * aspect();
  const float nx = width > 0 ? screen.x / width * 2 - 1 : 0;
  const float ny = height > 0 ? screen.y / height * 2 - 1 : 0;
  return transform().position() + transform().rotation() * Vector3(nx * halfWidth, ny * halfHeight, screen.z);
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  const Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  return Ray(nearPoint, nearPoint - transform().position());
}

float Camera::CullDistance(int layer) const {
  if (layer < 0 || layer >= 32) return farClipPlane;
  const float distance = layerCullDistances[static_cast<size_t>(layer)];
  return distance > 0 ? std::fmin(distance, farClipPlane) : farClipPlane;
}

bool Camera::IsVisible(const Vector3& world, int layer) const {
  const Vector3 screen = WorldToScreenPoint(world);
  if (screen.z < nearClipPlane || screen.z > farClipPlane) return false;
  if ((world - transform().position()).length() > CullDistance(layer)) return false;
  const float width = static_cast<float>(Application::ScreenWidth());
  const float height = static_cast<float>(Application::ScreenHeight());
  return screen.x >= 0 && screen.x <= width && screen.y >= 0 && screen.y <= height;
}

}  // namespace platform
