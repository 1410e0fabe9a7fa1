/*
 * Projects the ground around a camera into a UI rectangle and turns pointer drags back into ground
 * points. Items, routes and renderers sit in one list per type while enabled; Compose walks the
 * first two, places their positions through WorldToMap and returns the result as a MapView. A
 * route searches the traffic lanes only when its points are asked for and they are out of date.
 * WorldToMap and MapToWorld undo each other on the ground plane, so a change to one needs the
 * matching change in the other. The lists have no lock, so enabling and composing belong on one
 * thread.
 */
#include "platform/minimap/Minimap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "platform/math/Scalar.h"
#include "platform/traffic/Traffic.h"
#include "platform/ui/Canvas.h"

namespace platform::minimap {

// Degrees clockwise from +Z seen from above: a forward of (1, 0, 0) gives 90, and (-1, 0, 0) gives
// -90 + 360 = 270.
float Heading(const Transform& transform) {
  const Vector3 f = transform.forward();
  // Looking straight up or down leaves no ground direction, so +Z is taken as the heading.
  if (std::fabs(f.x) < 1e-6f && std::fabs(f.z) < 1e-6f) return 0;
  float deg = std::atan2(f.x, f.z) * Scalar::Rad2Deg;
  if (deg < 0) deg += 360;
  return deg;
}

// ---- camera ----

void MinimapCamera::Describe(content::Fields<MinimapCamera>& f) {
  f.Add("fieldOfView", &MinimapCamera::fieldOfView).Add("height", &MinimapCamera::height);
}
ENGINE_REGISTER(MinimapCamera)

float MinimapCamera::halfExtent() const {
  // The limits keep the tangent finite and the result above 0, which PixelsPerMetre needs as it
  // divides by it. A field of view of 60 at height 100 gives about 57.7.
  const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  return std::max(height, 0.01f) * std::tan(fov * 0.5f * Scalar::Deg2Rad);
}

// ---- items and routes: the enabled ones, in order ----

namespace {
template <class T>
std::vector<T*>& Registry() {
  // Each T has its own list, created on first use, so registration does not depend on the order in
  // which statics are initialised.
  static std::vector<T*> shown;
  return shown;
}
template <class T>
void Enlist(T* t) {
  auto& list = Registry<T>();
  // A second enable adds no duplicate. New entries go last, and Compose keeps that order.
  if (std::find(list.begin(), list.end(), t) == list.end()) list.push_back(t);
}
template <class T>
void Strike(T* t) {
  auto& list = Registry<T>();
  // Keeps the order of the rest and does nothing when t is not listed.
  list.erase(std::remove(list.begin(), list.end(), t), list.end());
}
}  // namespace

void MinimapItem::Describe(content::Fields<MinimapItem>& f) {
  f.Add("sprite", &MinimapItem::sprite)
      .Add("color", &MinimapItem::color)
      .Add("size", &MinimapItem::size)
      .Add("rotationSource", &MinimapItem::rotationSource);
}
ENGINE_REGISTER(MinimapItem)

void MinimapItem::OnEnable() { Enlist(this); }
// The list holds plain pointers, so an item must leave it before it is destroyed.
void MinimapItem::OnDisable() { Strike(this); }
// This is the live list: enabling or disabling an item during a loop over it invalidates the
// iterators.
const std::vector<MinimapItem*>& MinimapItem::Shown() { return Registry<MinimapItem>(); }

void MinimapRoute::Describe(content::Fields<MinimapRoute>& f) {
  f.Add("start", &MinimapRoute::start)
      .Add("destination", &MinimapRoute::destination)
      .Add("color", &MinimapRoute::color)
      .Add("width", &MinimapRoute::width)
      .Add("repathDistance", &MinimapRoute::repathDistance);
}
ENGINE_REGISTER(MinimapRoute)

void MinimapRoute::OnEnable() { Enlist(this); }
void MinimapRoute::OnDisable() { Strike(this); }
const std::vector<MinimapRoute*>& MinimapRoute::Shown() { return Registry<MinimapRoute>(); }

void MinimapRoute::SetStart(Transform* t) {
  start = t;
  // Forces a search on the next points() call, even if the new object stands within repathDistance
  // of the old search position.
  stale_ = true;
}

void MinimapRoute::SetDestination(Transform* t) {
  destination = t;
  stale_ = true;
}

const std::vector<Vector3>& MinimapRoute::points() {
  Transform* from = start.get();
  Transform* to = destination.get();
  if (from == nullptr || to == nullptr) {
    points_.clear();
    // Once both ends exist again, the emptied route must be searched afresh.
    stale_ = true;
    return points_;
  }
  const float reach = std::max(repathDistance, 0.0f);
  // Distances are measured from the last searched positions, not from the last call, so slow
  // movement adds up. With a repathDistance of 10, an end 9 away keeps the route and one 11 away
  // starts a search.
  if (stale_ || Vector3::Distance(from->position(), searchedFrom_) > reach ||
      Vector3::Distance(to->position(), searchedTo_) > reach) {
    Search();
  } else if (!points_.empty()) {
    // Between searches the ends follow their objects.
    points_.front() = from->position();
    points_.back() = to->position();
  }
  return points_;
}

// Reads both ends unchecked; points() makes sure they are set before calling.
void MinimapRoute::Search() {
  searchedFrom_ = start->position();
  searchedTo_ = destination->position();
  stale_ = false;
  ++searches_;
  // The roads of the running city (one lane graph at a time).
  const traffic::TrafficManager* roads = nullptr;
  // Takes the first manager that has lanes; with none, the route is a straight line.
  for (traffic::TrafficManager* m : SceneObject::FindAll<traffic::TrafficManager>(true)) {
    if (!m->lanes.empty()) {
      roads = m;
      break;
    }
  }
  points_ = roads != nullptr ? PathAlongLanes(roads->lanes, searchedFrom_, searchedTo_)
                             : std::vector<Vector3>{searchedFrom_, searchedTo_};
}

// Dijkstra's search over lane points with several possible starts and ends. Costs are ground
// distances and include the stretches from `from` to the first node and from the last node to
// `to`. Without a usable way the result is the straight line.
std::vector<Vector3> PathAlongLanes(const std::vector<traffic::TrafficLane>& lanes, const Vector3& from,
                                    const Vector3& to) {
  // Nodes are the lane points, numbered lane by lane.
  std::vector<int> first(lanes.size() + 1, 0);
  // Running totals give each lane its first node number: lanes of 3, 0 and 2 points give 0, 3, 3,
  // 5. The upper_bound lookup then places node 3 in lane 2 and passes over the empty lane 1.
  for (size_t l = 0; l < lanes.size(); ++l) first[l + 1] = first[l] + static_cast<int>(lanes[l].points.size());
  const int count = first.back();
  if (count == 0) return {from, to};
  auto ground = [](const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
  };
  auto pointOf = [&](int node) -> const Vector3& {
    const size_t lane = static_cast<size_t>(std::upper_bound(first.begin(), first.end(), node) - first.begin() - 1);
    return lanes[lane].points[static_cast<size_t>(node - first[lane])];
  };
  // The lane points about as near as the nearest (the other side of a road, the lane after a
  // corner): the route may start and end at any of them, whichever makes the way shortest.
  constexpr float kAlike = 6;
  // With the nearest point 4 away, points up to 10 away qualify. The nearest itself does too, so
  // the result is not empty here, where count is above 0.
  auto near = [&](const Vector3& p) {
    float nearest = std::numeric_limits<float>::max();
    for (int n = 0; n < count; ++n) nearest = std::min(nearest, ground(pointOf(n), p));
    std::vector<int> out;
    for (int n = 0; n < count; ++n) {
      if (ground(pointOf(n), p) <= nearest + kAlike) out.push_back(n);
    }
    return out;
  };
  std::vector<float> cost(static_cast<size_t>(count), std::numeric_limits<float>::max());
  std::vector<int> previous(static_cast<size_t>(count), -1);
  std::vector<float> toEnd(static_cast<size_t>(count), -1);  // at or above 0: a way to end
  for (int n : near(to)) toEnd[static_cast<size_t>(n)] = ground(pointOf(n), to);
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  for (int n : near(from)) {
    cost[static_cast<size_t>(n)] = ground(pointOf(n), from);
    open.push({cost[static_cast<size_t>(n)], n});
  }
  int target = -1;
  float best = std::numeric_limits<float>::max();
  while (!open.empty()) {
    const auto [c, node] = open.top();
    open.pop();
    // A cheaper way to this node was found after this entry was queued; the queue cannot update
    // entries, so outdated ones are dropped here.
    if (c > cost[static_cast<size_t>(node)]) continue;
    // Entries come out by rising cost and the final stretch is never negative.
    if (c >= best) break;  // nothing left can make a shorter way
    // The search goes on after a first end, since a node with a higher cost may have a shorter
    // final stretch.
    if (const float rest = toEnd[static_cast<size_t>(node)]; rest >= 0 && c + rest < best) {
      best = c + rest;
      target = node;
    }
    const size_t lane = static_cast<size_t>(std::upper_bound(first.begin(), first.end(), node) - first.begin() - 1);
    const int last = first[lane + 1] - 1;
    auto relax = [&](int next) {
      const float nc = c + ground(pointOf(node), pointOf(next));
      if (nc < cost[static_cast<size_t>(next)]) {
        cost[static_cast<size_t>(next)] = nc;
        previous[static_cast<size_t>(next)] = node;
        open.push({nc, next});
      }
    };
    // Travel runs only forwards along a lane, and only its last point leads on to the lanes in
    // `next`.
    if (node < last) {
      relax(node + 1);
    } else {
      // Empty lanes are skipped because first[n] would then be a node of a later lane, or one past
      // the end.
      for (int n : lanes[lane].next) {
        if (n >= 0 && static_cast<size_t>(n) < lanes.size() && !lanes[static_cast<size_t>(n)].points.empty()) {
          relax(first[static_cast<size_t>(n)]);
        }
      }
    }
  }
  if (target < 0) return {from, to};
  std::vector<Vector3> path{to};
  // Walks back from the end to a start node, whose previous is -1; the list is reversed
  // afterwards.
  for (int n = target; n >= 0; n = previous[static_cast<size_t>(n)]) {
    // A lane starts where the one before it ends: that corner counts once.
    if (ground(path.back(), pointOf(n)) > 0.01f) path.push_back(pointOf(n));
  }
  // Added without the distance test, so a path has at least two points and points() can overwrite
  // both ends separately.
  path.push_back(from);
  std::reverse(path.begin(), path.end());
  return path;
}

// ---- renderer ----

void MinimapRenderer::Describe(content::Fields<MinimapRenderer>& f) {
  DescribeGraphic(f);
  f.Add("camera", &MinimapRenderer::camera).Add("background", &MinimapRenderer::background);
}
ENGINE_REGISTER(MinimapRenderer)

void MinimapRenderer::OnEnable() { Enlist(this); }
void MinimapRenderer::OnDisable() { Strike(this); }
const std::vector<MinimapRenderer*>& MinimapRenderer::Shown() { return Registry<MinimapRenderer>(); }

float MinimapRenderer::PixelsPerMetre() const {
  const RectTransform* rect = owner().rectTransform();
  const MinimapCamera* cam = camera.get();
  if (rect == nullptr || cam == nullptr) return 0;
  const Vector2 size = rect->size();
  // Half the shorter side covers halfExtent: 200 by 100 pixels with an extent of 50 gives 1 pixel
  // per metre, and the longer side shows 100 metres each way.
  return std::min(size.x, size.y) * 0.5f / cam->halfExtent();
}

Vector2 MinimapRenderer::WorldToMap(const Vector3& world) const {
  const MinimapCamera* cam = camera.get();
  const float scale = PixelsPerMetre();
  if (cam == nullptr || scale <= 0) return {};
  const Vector3 c = cam->transform().position();
  const float psi = Heading(cam->transform()) * Scalar::Deg2Rad;
  const float dx = world.x - c.x, dz = world.z - c.z;
  // Right on the map is the camera's right, up is its heading.
  const float u = dx * std::cos(psi) - dz * std::sin(psi);
  // With the camera heading 90, a point 10 metres along +X gives u = 0 and v = 10, straight up on
  // the map.
  const float v = dx * std::sin(psi) + dz * std::cos(psi);
  return {u * scale, v * scale};
}

Vector3 MinimapRenderer::MapToWorld(const Vector2& local) const {
  const MinimapCamera* cam = camera.get();
  const float scale = PixelsPerMetre();
  if (cam == nullptr || scale <= 0) return {};
  const Vector3 c = cam->transform().position();
  const float psi = Heading(cam->transform()) * Scalar::Deg2Rad;
  const float u = local.x / scale, v = local.y / scale;
  // The inverse rotation of WorldToMap. Height is lost on the map, so the result lies at y = 0.
  return {c.x + u * std::cos(psi) + v * std::sin(psi), 0, c.z - u * std::sin(psi) + v * std::cos(psi)};
}

Vector3 MinimapRenderer::ScreenToWorld(const Vector2& screen) const {
  const RectTransform* rect = owner().rectTransform();
  if (rect == nullptr) return {};
  ui::CanvasSystem::Get().EnsureUpdated();
  // From the rectangle's pivot to its centre, then to the ground.
  const Vector2 local = ui::ScreenToLocal(*rect, screen);
  const Vector2 size = rect->size();
  const Vector2 pivot = rect->pivot();
  // With a pivot of (0, 0) and a width of 200, the centre lies at local x = 100, so 100 is
  // subtracted.
  return MapToWorld({local.x - (0.5f - pivot.x) * size.x, local.y - (0.5f - pivot.y) * size.y});
}

MapView MinimapRenderer::Compose() {
  MapView view;
  const RectTransform* rect = owner().rectTransform();
  MinimapCamera* cam = camera.get();
  if (rect == nullptr || cam == nullptr) return view;
  view.valid = true;
  view.size = rect->size();
  view.center = cam->transform().position();
  view.heading = Heading(cam->transform());
  view.halfExtent = cam->halfExtent();
  const float hx = view.size.x * 0.5f, hy = view.size.y * 0.5f;
  for (const MinimapItem* item : MinimapItem::Shown()) {
    const Vector2 at = WorldToMap(item->transform().position());
    const float reach = item->size * 0.5f;
    // Half the icon's size is added to each edge, so an icon stays until its unrotated square has
    // left the rectangle.
    if (std::fabs(at.x) > hx + reach || std::fabs(at.y) > hy + reach) continue;
    MapIcon icon{item, item->sprite, item->color, at, 0, item->size};
    if (const Transform* source = item->rotationSource.get()) {
      // fmod keeps the sign of its first operand, so 720 is added to make it positive: 10 - 350 +
      // 720 = 380 gives 20.
      icon.angle = std::fmod(Heading(*source) - view.heading + 720.0f, 360.0f);
    }
    view.icons.push_back(std::move(icon));
  }
  for (MinimapRoute* route : MinimapRoute::Shown()) {
    const std::vector<Vector3>& pts = route->points();
    if (pts.size() < 2) continue;
    MapLine line{route, route->color, route->width, {}};
    line.points.reserve(pts.size());
    // Route points outside the rectangle are kept, unlike icons, because a segment between them
    // may still cross the map.
    for (const Vector3& p : pts) line.points.push_back(WorldToMap(p));
    view.routes.push_back(std::move(line));
  }
  return view;
}

bool MinimapRenderer::HandlesPointer(ui::PointerEventType type) const {
  return type == ui::PointerEventType::BeginDrag || type == ui::PointerEventType::Drag ||
         type == ui::PointerEventType::EndDrag;
}

void MinimapRenderer::OnPointerEvent(ui::PointerEventType type, ui::PointerInfo& data) {
  if (!isActiveAndEnabled()) return;
  switch (type) {
    case ui::PointerEventType::BeginDrag:
      dragging_ = true;
      // The press position is used, so movement before the drag began counts. The point is stored
      // in world space and stays fixed if onDrag moves the camera.
      dragStart_ = ScreenToWorld(data.pressPosition);
      break;
    case ui::PointerEventType::Drag:
      // The current point is converted with the camera as it stands now, which may have moved
      // since the drag began.
      if (dragging_ && onDrag) onDrag(dragStart_, ScreenToWorld(data.position));
      break;
    case ui::PointerEventType::EndDrag:
      dragging_ = false;
      break;
    default:
      break;
  }
}

}  // namespace platform::minimap
