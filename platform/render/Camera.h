#pragma once
// Cameras as data: field of view, clip planes, per-layer cull distances and the conversions
// between world space and the screen (pixels, origin bottom-left). The camera looks along its
// transform's forward (+Z) with the vertical field of view over the screen's aspect.
#include <array>

#include "platform/content/Fields.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"

namespace platform {

class Camera : public Component {
 public:
  ENGINE_TYPE(Camera)
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  // Per layer: objects of the layer farther than this are culled; 0 uses the far plane.
  std::array<float, 32> layerCullDistances{};
  // What the frame starts from: the sky, a plain colour, or what the cameras before drew.
  enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

  static void Describe(content::Fields<Camera>& f);

  // The enabled camera on the first active object tagged "MainCamera", or nullptr.
  static Camera* main();

  // Screen width over height.
  float aspect() const;
  Matrix4x4 projectionMatrix() const;
  // World to camera space (the inverse of the camera's pose, scale ignored).
  Matrix4x4 worldToCameraMatrix() const;

  // Screen pixels of a world point; z is the depth along the camera's forward (negative behind it).
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // The world point at screen (x, y) and depth z in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  // The ray from the camera through a screen point, starting on the near plane.
  Ray ScreenPointToRay(const Vector2& screen) const;

  // Distance beyond which objects of `layer` are not drawn.
  float CullDistance(int layer) const;
  // Whether a world point on `layer` lies within the view volume and the layer's cull distance.
  bool IsVisible(const Vector3& world, int layer = 0) const;
};

}  // namespace platform
