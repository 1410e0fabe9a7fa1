#pragma once
// The minimap: a top-down view of the world around a point, shown in a rectangle of the user
// interface, with icons for marked objects and a route line along the roads.
//
// - MinimapCamera: where a map looks from. Its object's ground position is the map's centre and
//   its heading is "up" on the map (a camera carried by a car turns with the car); the field of
//   view at its height gives how much ground the map covers.
// - MinimapItem: a marked object; its icon (a sprite) stands at the object's ground position.
//   Without a rotation source the icon stays upright on the map; with one it points the way the
//   source faces, as seen on the map.
// - MinimapRoute: a line from a start object to a destination object along the scene's roads
//   (the traffic lane graph; the navigation mesh where there is none; else a straight line).
//   The path is found again when either end has moved far enough.
// - MinimapRenderer: the widget that shows one camera's view, with the icons of the enabled items
//   and the enabled routes in it. A drag in its area is reported with the world positions under
//   the finger at the drag's start and now.
//
// The whole map state (camera pose, icon places and turns, route points) is computed by
// MinimapRenderer::Compose, which the window draws from and tests read headless.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/Fields.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Pointer.h"

namespace platform::traffic {
struct TrafficLane;
}

namespace platform::minimap {

// Heading of a transform about the vertical axis, degrees clockwise from +Z (seen from above).
float Heading(const Transform& transform);

class MinimapCamera : public Component {
 public:
  ENGINE_TYPE(MinimapCamera)
  // Field of view across the map's shorter side, degrees (1 to 179).
  float fieldOfView = 60;
  // Height the camera looks down from (m).
  float height = 100;
  static void Describe(content::Fields<MinimapCamera>& f);

  // Half the ground (m) the map's shorter side covers.
  float halfExtent() const;
};

class MinimapItem : public Component {
 public:
  ENGINE_TYPE(MinimapItem)
  std::string sprite;
  Color color = Color::white();
  // Icon size on the map, canvas units.
  float size = 48;
  // When set, the icon turns as this transform faces.
  Handle<Transform> rotationSource;
  static void Describe(content::Fields<MinimapItem>& f);

  void OnEnable() override;
  void OnDisable() override;
  // Every enabled item on an active object, in the order they were enabled.
  static const std::vector<MinimapItem*>& Shown();
};

class MinimapRoute : public Component {
 public:
  ENGINE_TYPE(MinimapRoute)
  Handle<Transform> start;
  Handle<Transform> destination;
  Color color{0.18f, 0.5f, 0.93f, 1};
  // Line width on the map, canvas units.
  float width = 10;
  // How far an end may move before the path is found again (m).
  float repathDistance = 4;
  static void Describe(content::Fields<MinimapRoute>& f);

  void SetStart(Transform* t);
  void SetDestination(Transform* t);
  // The route's points from the start to the destination (empty while an end is missing).
  const std::vector<Vector3>& points();
  // How many times the path was searched (for tests and benchmarks).
  int searches() const { return searches_; }

  void OnEnable() override;
  void OnDisable() override;
  static const std::vector<MinimapRoute*>& Shown();

 private:
  void Search();
  std::vector<Vector3> points_;
  Vector3 searchedFrom_, searchedTo_;
  bool stale_ = true;
  int searches_ = 0;
};

// The shortest way along the lanes (driven in their direction) from the lane point nearest to
// `from` to the one nearest to `to`, with `from` and `to` at its ends; just the two ends when the
// lanes do not connect them.
std::vector<Vector3> PathAlongLanes(const std::vector<traffic::TrafficLane>& lanes, const Vector3& from,
                                    const Vector3& to);

// What a renderer shows this frame, in the renderer's own rectangle: positions are canvas units
// from its centre, x right and y up; angles are degrees clockwise on screen.
struct MapIcon {
  const MinimapItem* item = nullptr;
  std::string sprite;
  Color color;
  Vector2 position;
  float angle = 0;
  float size = 0;
};
struct MapLine {
  const MinimapRoute* route = nullptr;
  Color color;
  float width = 0;
  std::vector<Vector2> points;
};
struct MapView {
  bool valid = false;  // false without a camera
  Vector3 center;      // the camera's ground position
  float heading = 0;   // the camera's heading
  float halfExtent = 0;
  Vector2 size;        // the rectangle, canvas units
  std::vector<MapIcon> icons;  // those inside the rectangle
  std::vector<MapLine> routes;
};

class MinimapRenderer : public ui::Graphic, public ui::PointerHandler {
 public:
  ENGINE_TYPE(MinimapRenderer)
  Handle<MinimapCamera> camera;
  // Ground colour behind the drawn world.
  Color background{0.16f, 0.18f, 0.2f, 1};
  static void Describe(content::Fields<MinimapRenderer>& f);

  // The renderer shows `cam` from now on (nullptr: nothing).
  void Show(MinimapCamera* cam) { camera = cam; }
  // Drags in the area: world positions under the finger at the drag's start and now.
  std::function<void(const Vector3& startWorld, const Vector3& nowWorld)> onDrag;

  // The view of this frame.
  MapView Compose();
  // A point of the rectangle (canvas units from its centre) on the ground, and back.
  Vector3 MapToWorld(const Vector2& local) const;
  Vector2 WorldToMap(const Vector3& world) const;
  // The ground under a screen position (pixels, origin bottom-left).
  Vector3 ScreenToWorld(const Vector2& screen) const;

  void OnEnable() override;
  void OnDisable() override;
  // Every enabled renderer on an active object.
  static const std::vector<MinimapRenderer*>& Shown();

  bool HandlesPointer(ui::PointerEventType type) const override;
  void OnPointerEvent(ui::PointerEventType type, ui::PointerInfo& data) override;

 private:
  float PixelsPerMetre() const;
  Vector3 dragStart_;
  bool dragging_ = false;
};

}  // namespace platform::minimap
