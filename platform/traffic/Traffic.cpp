#include "platform/traffic/Traffic.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace platform::traffic {

void TrafficLane::Describe(content::Fields<TrafficLane>& f) {
  f.Add("points", &TrafficLane::points)
      .Add("next", &TrafficLane::next)
      .Add("junction", &TrafficLane::junction)
      .Add("signal", &TrafficLane::signal)
      .Add("yield", &TrafficLane::yield)
      .Add("spawn", &TrafficLane::spawn);
}

void TrafficCrossing::Describe(content::Fields<TrafficCrossing>& f) {
  f.Add("center", &TrafficCrossing::center)
      .Add("across", &TrafficCrossing::across)
      .Add("halfLength", &TrafficCrossing::halfLength)
      .Add("halfDepth", &TrafficCrossing::halfDepth)
      .Add("approach", &TrafficCrossing::approach);
}

Footprint Footprint::Of(const SceneObject& object) {
  const Transform& root = object.transform();
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (BoxCollider* box : object.FindAllInChildren<BoxCollider>(true)) {
    if (box->isTrigger()) continue;
    const Transform& t = box->transform();
    const Vector3 h = box->size * 0.5f;
    for (int k = 0; k < 8; ++k) {
      const Vector3 corner(k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z);
      const Vector3 local = root.InverseTransformPoint(t.TransformPoint(box->center() + corner));
      minX = std::min(minX, local.x);
      maxX = std::max(maxX, local.x);
      minZ = std::min(minZ, local.z);
      maxZ = std::max(maxZ, local.z);
    }
  }
  Footprint f;
  if (minX > maxX) return f;  // no box: a car's usual size
  f.centerX = (minX + maxX) * 0.5f;
  f.centerZ = (minZ + maxZ) * 0.5f;
  f.halfWidth = (maxX - minX) * 0.5f;
  f.halfLength = (maxZ - minZ) * 0.5f;
  return f;
}

void TrafficJunction::Describe(content::Fields<TrafficJunction>& f) {
  f.Add("center", &TrafficJunction::center).Add("radius", &TrafficJunction::radius);
}

void VehiclePool::Describe(content::Fields<VehiclePool>& f) { f.Add("vehicles", &VehiclePool::vehicles); }

void TrafficManager::Describe(content::Fields<TrafficManager>& f) {
  f.Add("lanes", &TrafficManager::lanes)
      .Add("junctions", &TrafficManager::junctions)
      .Add("seed", &TrafficManager::seed)
      .Add("physicsDistance", &TrafficManager::physicsDistance)
      .Add("cruiseSpeed", &TrafficManager::cruiseSpeed)
      .Add("approachSpeed", &TrafficManager::approachSpeed)
      .Add("approachDistance", &TrafficManager::approachDistance)
      .Add("holdDistance", &TrafficManager::holdDistance)
      .Add("commitDistance", &TrafficManager::commitDistance)
      .Add("holdGap", &TrafficManager::holdGap)
      .Add("slowGap", &TrafficManager::slowGap)
      .Add("laneHalfWidth", &TrafficManager::laneHalfWidth)
      .Add("idleSpeed", &TrafficManager::idleSpeed)
      .Add("offRouteDistance", &TrafficManager::offRouteDistance)
      .Add("obstacleReach", &TrafficManager::obstacleReach)
      .Add("crossings", &TrafficManager::crossings)
      .Add("walkerTag", &TrafficManager::walkerTag)
      .Add("brakingDeceleration", &TrafficManager::brakingDeceleration);
}

ENGINE_REGISTER(TrafficManager)

namespace {

struct RemovalHook {
  Handle<Component> owner;
  RemovalSettings* settings = nullptr;
};
RemovalHook& Hook() {
  static RemovalHook hook;
  return hook;
}
const RemovalSettings* CurrentSettings() {
  RemovalHook& hook = Hook();
  return hook.owner ? hook.settings : nullptr;
}

// The component of `object` that is a signal, or nullptr.
Component* SignalComponent(const Handle<SceneObject>& object) {
  SceneObject* o = object.get();
  if (o == nullptr) return nullptr;
  for (const auto& c : o->components()) {
    if (dynamic_cast<TrafficSignal*>(c.get()) != nullptr) return c.get();
  }
  return nullptr;
}

// `v` on the ground plane, made unit length; false when it has (almost) no ground length.
bool FlatUnit(Vector3 v, Vector3* out) {
  v.y = 0;
  if (v.lengthSquared() < 1e-6f) return false;
  *out = v.normalized();
  return true;
}

Vector3 Flat(Vector3 v) {
  v.y = 0;
  return v;
}

float FlatDistance(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// The very same direction, to the sign of a zero, gives the very same rotation.
const Quaternion& Facing::Along(const Vector3& direction) {
  if (!known_ || !Scalar::SameBits(direction, direction_)) {
    known_ = true;
    direction_ = direction;
    rotation_ = Quaternion::LookRotation(direction);
  }
  return rotation_;
}

void TrafficManager::SetRemovalSettings(Component* owner, RemovalSettings* settings) {
  Hook().owner = owner;
  Hook().settings = owner != nullptr ? settings : nullptr;
}

Event<SceneObject&>& TrafficManager::HolderCreated() {
  static Event<SceneObject&> event;
  return event;
}

void TrafficManager::Initialize(Transform* reference, int count, const VehiclePool& pool, float minDistanceToAdd,
                                float distanceToRemove) {
  if (initialised_) {
    Log::Warning("Traffic: already initialised; the second initialisation is ignored");
    return;
  }
  initialised_ = true;
  reference_ = reference;
  minDistanceToAdd_ = minDistanceToAdd;
  distanceToRemove_ = std::max(distanceToRemove, minDistanceToAdd);
  random_.InitState(seed != 0 ? static_cast<uint32_t>(seed) : Random::Global().NextUInt());
  for (Template* t : pool.vehicles) {
    if (t != nullptr) pool_.push_back(t);
  }

  // Route points: one object per lane point, under this manager.
  SceneObject* points = SceneObject::Create("TrafficLanes", &owner());
  pointsRoot_ = points;
  lanePoints_.assign(lanes.size(), {});
  for (size_t l = 0; l < lanes.size(); ++l) {
    TrafficLane& lane = lanes[l];
    std::vector<int> next;
    for (int n : lane.next) {
      if (n >= 0 && static_cast<size_t>(n) < lanes.size()) next.push_back(n);
    }
    if (next.size() != lane.next.size()) Log::Warning("Traffic: lane " + std::to_string(l) + " names a lane that does not exist");
    lane.next = std::move(next);
    if (lane.junction >= static_cast<int>(junctions.size())) lane.junction = -1;
    LineEnd line;
    line.stops = lane.junction >= 0 && lane.points.size() >= 2 &&
                 FlatUnit(lane.points.back() - lane.points[lane.points.size() - 2], &line.direction);
    if (line.stops) {
      line.at = lane.points.back();
      line.laneLength = FlatDistance(lane.points.front(), line.at);
    }
    lineEnds_.push_back(line);
    for (size_t p = 0; p < lane.points.size(); ++p) {
      SceneObject* point = SceneObject::Create("Lane" + std::to_string(l) + "_" + std::to_string(p), points);
      point->transform().set_position(lane.points[p]);
      lanePoints_[l].push_back(&point->transform());
    }
  }

  for (SceneObject* w : SceneObject::FindObjectsWithTag(walkerTag)) {
    Walker walker;
    walker.transform = &w->transform();
    walker.last = w->transform().position();
    walkers_.push_back(walker);
  }
  crossingBusy_.assign(crossings.size(), false);
  // Their directions on the ground, unit length, once.
  for (TrafficCrossing& x : crossings) {
    if (!FlatUnit(x.across, &x.across)) x.across = Vector3::zero();
  }

  // Under the manager, so the traffic goes with it.
  SceneObject* holder = SceneObject::Create("TrafficHolder", &owner());
  holder_ = holder;
  HolderCreated().Invoke(*holder);

  if (pool_.empty()) {
    Log::Warning("Traffic: the vehicle pool is empty; no traffic");
    return;
  }
  for (int i = 0; i < count; ++i) {
    const Template* t = pool_[static_cast<size_t>(i) % pool_.size()];
    SceneObject* object = Instantiate(*t, holder);
    TrafficVehicle vehicle;
    vehicle.object = object;
    for (const auto& c : object->components()) {
      if (auto* d = dynamic_cast<TrafficDriver*>(c.get())) {
        vehicle.driver = d;
        break;
      }
    }
    vehicle.body = object->FindComponent<Rigidbody>();
    if (vehicle.driver == nullptr) {
      Log::Warning("Traffic: vehicle template '" + object->name() + "' has no driver; it is left out");
      DestroyNow(object);
      continue;
    }
    vehicle.footprint = Footprint::Of(*object);
    object->SetActive(false);
    vehicles_.push_back(std::move(vehicle));
  }
  for (TrafficVehicle& v : vehicles_) Place(v);
}

float TrafficManager::DistanceToReference(const Vector3& p) const {
  const Transform* r = reference_.get();
  return r != nullptr ? FlatDistance(r->position(), p) : 0.0f;
}

bool TrafficManager::Place(TrafficVehicle& vehicle) {
  SceneObject* object = vehicle.object.get();
  if (object == nullptr || lanes.empty()) return false;
  // Candidate points on the ring, away from every placed vehicle.
  for (int attempt = 0; attempt < 24; ++attempt) {
    const int l = random_.Range(0, static_cast<int>(lanes.size()));
    const TrafficLane& lane = lanes[static_cast<size_t>(l)];
    if (lane.points.size() < 2 || !lane.spawn) continue;
    // Not the last point: the vehicle needs a direction.
    const int p = random_.Range(0, static_cast<int>(lane.points.size()) - 1);
    const Vector3 at = lane.points[static_cast<size_t>(p)];
    const float d = DistanceToReference(at);
    if (reference_ && (d < minDistanceToAdd_ || d > distanceToRemove_)) continue;
    bool clear = true;
    for (const TrafficVehicle& other : vehicles_) {
      if (&other == &vehicle || !other.placed || !other.object) continue;
      if (FlatDistance(other.object->transform().position(), at) < slowGap) {
        clear = false;
        break;
      }
    }
    if (obstacle_ && ObstacleDistance(at) < slowGap) clear = false;
    if (!clear) continue;

    const Vector3 ahead = lane.points[static_cast<size_t>(p) + 1];
    Vector3 dir = ahead - at;
    dir.y = 0;
    const Quaternion rotation = dir.lengthSquared() > 1e-6f ? Quaternion::LookRotation(dir) : Quaternion::identity();
    object->transform().SetPositionAndRotation(at, rotation);
    vehicle.placed = true;
    vehicle.idleTime = 0;
    vehicle.removeFlag = false;
    vehicle.committed = false;
    vehicle.held = false;
    vehicle.signalHeld = false;
    vehicle.lineLane = -1;
    vehicle.touchingObstacle = false;
    vehicle.anchor = at;
    vehicle.anchorTime = Time::time();
    vehicle.routeLanes.clear();
    vehicle.route.clear();
    vehicle.routePointLane.clear();
    // The route from the point after the spawn point.
    for (size_t i = static_cast<size_t>(p) + 1; i < lane.points.size(); ++i) {
      vehicle.route.push_back(lanePoints_[static_cast<size_t>(l)][i]);
      vehicle.routePointLane.push_back(l);
    }
    vehicle.routeLanes.push_back(l);
    vehicle.lane = l;
    object->SetActive(true);
    if (vehicle.body != nullptr) {
      vehicle.body->set_velocity(Vector3::zero());
      vehicle.body->set_angularVelocity(Vector3::zero());
    }
    // Whatever it did before it was taken back, it starts afresh here.
    vehicle.gliding = !(reference_ && d > physicsDistance);
    SetGliding(vehicle, !vehicle.gliding);
    ExtendRoute(vehicle, 0);
    vehicle.driver->Slow(-1);
    vehicle.driver->Hold(false);
    return true;
  }
  object->SetActive(false);
  vehicle.placed = false;
  return false;
}

int TrafficManager::PickNext(int lane) {
  const TrafficLane& l = lanes[static_cast<size_t>(lane)];
  if (l.next.empty()) return -1;
  return l.next[static_cast<size_t>(random_.Range(0, static_cast<int>(l.next.size())))];
}

void TrafficManager::ExtendRoute(TrafficVehicle& vehicle, int fromIndex) {
  std::vector<Transform*> route(vehicle.route.begin() + std::min<size_t>(static_cast<size_t>(fromIndex), vehicle.route.size()),
                                vehicle.route.end());
  std::vector<int> pointLane(vehicle.routePointLane.begin() +
                                 std::min<size_t>(static_cast<size_t>(fromIndex), vehicle.routePointLane.size()),
                             vehicle.routePointLane.end());
  int last = vehicle.routeLanes.empty() ? vehicle.lane : vehicle.routeLanes.back();
  int guard = 0;
  while (route.size() < 10 && last >= 0 && guard++ < 8) {
    const int next = PickNext(last);
    if (next < 0) break;
    for (Transform* t : lanePoints_[static_cast<size_t>(next)]) {
      route.push_back(t);
      pointLane.push_back(next);
    }
    vehicle.routeLanes.push_back(next);
    last = next;
  }
  if (vehicle.routeLanes.size() > 6) vehicle.routeLanes.erase(vehicle.routeLanes.begin(), vehicle.routeLanes.end() - 6);
  vehicle.route = std::move(route);
  vehicle.routePointLane = std::move(pointLane);
  if (!vehicle.gliding) vehicle.driver->FollowRoute(vehicle.route);
  vehicle.glideIndex = 0;
}

void TrafficManager::SetGliding(TrafficVehicle& vehicle, bool gliding) {
  if (vehicle.gliding == gliding) return;
  vehicle.gliding = gliding;
  SceneObject* object = vehicle.object.get();
  if (object == nullptr) return;
  for (WheelCollider* w : object->FindAllInChildren<WheelCollider>(true)) w->set_enabled(!gliding);
  if (vehicle.body != nullptr) {
    const Vector3 v = object->transform().forward() * (gliding ? 0.0f : (vehicle.held ? 0.0f : cruiseSpeed * 0.5f));
    vehicle.body->set_isKinematic(gliding);
    if (!gliding) vehicle.body->set_velocity(v);
  }
  vehicle.driver->SetDriving(!gliding);
  if (!gliding) {
    // Pick up the route where the glide left it.
    std::vector<Transform*> rest(vehicle.route.begin() + std::min(vehicle.glideIndex, vehicle.route.size()),
                                 vehicle.route.end());
    std::vector<int> restLane(vehicle.routePointLane.begin() + std::min(vehicle.glideIndex, vehicle.routePointLane.size()),
                              vehicle.routePointLane.end());
    vehicle.route = std::move(rest);
    vehicle.routePointLane = std::move(restLane);
    vehicle.glideIndex = 0;
    vehicle.driver->FollowRoute(vehicle.route);
  } else {
    vehicle.glideIndex = static_cast<size_t>(std::max(0, vehicle.driver->RouteIndex()));
  }
}

bool TrafficManager::JunctionBusy(int junction, const TrafficVehicle& self) const {
  const TrafficJunction& j = junctions[static_cast<size_t>(junction)];
  const float reach = std::fabs(j.radius) * 1.001f + 1e-3f;
  for (const Spot& spot : spots_) {
    if (std::fabs(spot.x - j.center.x) > reach || std::fabs(spot.z - j.center.z) > reach) continue;
    const TrafficVehicle& other = vehicles_[spot.index];
    if (&other == &self || !other.present) continue;
    if (FlatDistance(other.position, j.center) < j.radius) return true;
  }
  // The obstacle (the player's car) counts already while its body waits at the junction's edge.
  return obstacle_ && ObstacleDistance(j.center) < j.radius + obstacleReach;
}

void TrafficManager::SetObstacle(Transform* obstacle) {
  obstacle_ = obstacle;
  if (obstacle != nullptr) obstacleFootprint_ = Footprint::Of(obstacle->owner());
}

int TrafficManager::ObstaclePoints(Vector3* out) const {
  const Transform* o = obstacle_.get();
  if (o == nullptr || !o->owner().effectiveActive()) return 0;  // off the street
  const Footprint& f = obstacleFootprint_;
  int n = 0;
  for (int i = -1; i <= 1; ++i) {
    for (int k = -1; k <= 1; ++k) {
      out[n++] = o->TransformPoint(Vector3(f.centerX + f.halfWidth * static_cast<float>(i), 0,
                                           f.centerZ + f.halfLength * static_cast<float>(k)));
    }
  }
  return n;
}

float TrafficManager::ObstacleDistance(const Vector3& p) const {
  const Transform* o = obstacle_.get();
  if (o == nullptr || !o->owner().effectiveActive()) return 1e9f;
  const Footprint& f = obstacleFootprint_;
  const Vector3 local = o->InverseTransformPoint(p);
  const float dx = std::max(std::fabs(local.x - f.centerX) - f.halfWidth, 0.0f);
  const float dz = std::max(std::fabs(local.z - f.centerZ) - f.halfLength, 0.0f);
  return std::sqrt(dx * dx + dz * dz);
}

float TrafficManager::GapAhead(const TrafficVehicle& vehicle, size_t routeIndex) const {
  const Vector3 p = vehicle.position;
  if (!vehicle.level) return 1e9f;
  const Vector3 f = vehicle.heading;
  // The lanes of its path from here on: a vehicle on one of them is ahead on the same way even
  // where the path bends away from the straight line.
  int path[4];
  int pathCount = 0;
  for (size_t k = routeIndex; k < vehicle.routePointLane.size() && pathCount < 4; ++k) {
    const int pathLane = vehicle.routePointLane[k];
    if (pathCount == 0 || path[pathCount - 1] != pathLane) path[pathCount++] = pathLane;
  }
  auto onPath = [&](int lane) {
    for (int k = 0; k < pathCount; ++k) {
      if (path[k] == lane) return true;
    }
    return false;
  };
  auto along = [&](const Vector3& q, bool anyLane) {
    Vector3 d = q - p;
    d.y = 0;
    const float a = Vector3::Dot(d, f);
    if (a <= 0 || a > slowGap) return 1e9f;
    const Vector3 side = d - f * a;
    if (!anyLane && (laneHalfWidth < 0 || side.lengthSquared() > laneHalfWidth * laneHalfWidth)) return 1e9f;
    return a;
  };
  float best = 1e9f;
  // Only a vehicle within a square around this one can be ahead of it.
  const float reach = (std::fabs(slowGap) + std::fabs(laneHalfWidth)) * 1.001f + 1e-3f;
  for (const Spot& spot : spots_) {
    if (std::fabs(spot.x - p.x) > reach || std::fabs(spot.z - p.z) > reach) continue;
    const TrafficVehicle& other = vehicles_[spot.index];
    if (&other == &vehicle || !other.present) continue;
    // Facing its way: oncoming and crossing vehicles are the junction's to sort out.
    const float facing = Vector3::Dot(other.forward, f);
    if (facing <= 0) continue;
    const bool samePath = onPath(other.lane);
    if (!samePath && facing < 0.5f) continue;
    best = std::min(best, along(other.position, samePath));
  }
  // The player's car by its body, whichever way it stands, where it reaches the path the
  // vehicle is about to drive: held with its front 2.5 m from it.
  // Its own half width and three quarters of a metre: what it needs to pass beside the car.
  const float clearance = vehicle.footprint.halfWidth + 0.75f;
  // A point the path passes within the clearance before the slow gap lies within both of this
  // vehicle (a little more for the rounding): the others are left out before the path is built.
  const float within = (std::fabs(slowGap) + std::fabs(clearance)) * 1.001f + 0.01f;
  Vector3 points[9];
  int n = 0;
  for (int k = 0; k < obstaclePointCount_; ++k) {
    if (Flat(obstaclePoints_[k] - p).lengthSquared() <= within * within) points[n++] = obstaclePoints_[k];
  }
  if (n == 0) return best;
  Vector3 track[6];
  int corners = 0;
  track[corners++] = p;
  for (size_t k = routeIndex; k < vehicle.route.size() && corners < 6; ++k) track[corners++] = vehicle.route[k]->position();
  for (int k = 0; k < n; ++k) {
    float travelled = 0;
    for (int c = 0; c + 1 < corners && travelled <= slowGap; ++c) {
      Vector3 seg = track[c + 1] - track[c];
      seg.y = 0;
      const float length = seg.length();
      if (length < 1e-3f) continue;
      const Vector3 dir = seg * (1.0f / length);
      Vector3 d = points[k] - track[c];
      d.y = 0;
      const float a = std::clamp(Vector3::Dot(d, dir), 0.0f, length);
      const Vector3 side = d - dir * a;
      if (side.length() <= clearance && travelled + a > 0 && travelled + a <= slowGap) {
        best = std::min(best, travelled + a + holdGap - vehicle.footprint.halfLength - 2.5f);
        break;
      }
      travelled += length;
    }
  }
  return best;
}

const TrafficSignal* TrafficManager::SignalOf(int lane) const {
  LineEnd& line = lineEnds_[static_cast<size_t>(lane)];
  // Found once, and again when the lane is given another signal.
  if (!line.signalOwner && lanes[static_cast<size_t>(lane)].signal) {
    if (Component* signal = SignalComponent(lanes[static_cast<size_t>(lane)].signal)) {
      line.signalOwner = signal;
      line.signal = dynamic_cast<TrafficSignal*>(signal);
    }
  }
  const Component* owner = line.signalOwner.get();
  return owner != nullptr && owner->alive() ? line.signal : nullptr;
}

int TrafficManager::LineLaneAhead(const TrafficVehicle& vehicle, size_t routeIndex, float* toLine) const {
  // The line it was approaching (until it is past it), then the lanes of the route points about
  // it: a vehicle takes the next route point a few metres before the line, and the bend through
  // the junction starts on the line itself.
  int candidates[6];
  int count = 0;
  if (vehicle.lineLane >= 0) candidates[count++] = vehicle.lineLane;
  for (size_t k = routeIndex >= 3 ? routeIndex - 3 : 0; k <= routeIndex && k < vehicle.routePointLane.size(); ++k) {
    candidates[count++] = vehicle.routePointLane[k];
  }
  for (int k = 0; k < count; ++k) {
    const LineEnd& line = lineEnds_[static_cast<size_t>(candidates[k])];
    if (!line.stops) continue;
    const float a = Vector3::Dot(Flat(line.at - vehicle.position), line.direction);
    // Ahead of it, or just past it (so the step that crosses it is seen), and on that lane.
    if (a > -0.5f && a < line.laneLength + 1) {
      *toLine = a;
      return candidates[k];
    }
  }
  return -1;
}

float TrafficManager::BusyCrossingAhead(const TrafficVehicle& vehicle) const {
  float best = 1e9f;
  if (!vehicle.level) return best;
  const Vector3 f = vehicle.heading;
  for (size_t c = 0; c < crossings.size(); ++c) {
    if (!crossingBusy_[c]) continue;
    const TrafficCrossing& x = crossings[c];
    const Vector3& across = x.across;
    // Driving along the road the zebra crosses, and on that road.
    if (std::fabs(Vector3::Dot(f, across)) > 0.5f) continue;
    const Vector3 d = Flat(x.center - vehicle.position);
    if (std::fabs(Vector3::Dot(d, across)) > x.halfLength) continue;
    const float front = Vector3::Dot(d, f) - x.halfDepth - vehicle.footprint.halfLength;
    if (front < -(2 * x.halfDepth + 2 * vehicle.footprint.halfLength)) continue;  // behind it
    best = std::min(best, front);
  }
  return best;
}

void TrafficManager::UpdateWalkers(float dt) {
  std::fill(crossingBusy_.begin(), crossingBusy_.end(), false);
  for (Walker& w : walkers_) {
    const Transform* t = w.transform.get();
    if (t == nullptr || !t->owner().effectiveActive()) {
      w.moving = false;
      continue;
    }
    const Vector3 p = t->position();
    w.moving = FlatDistance(p, w.last) > 0.05f * dt;
    w.last = p;
    for (size_t c = 0; c < crossings.size(); ++c) {
      const TrafficCrossing& x = crossings[c];
      const float reach = x.halfLength + x.approach + x.halfDepth + 1.5f;
      if (std::fabs(p.x - x.center.x) > reach || std::fabs(p.z - x.center.z) > reach) continue;
      const Vector3& across = x.across;
      const Vector3 d = Flat(p - x.center);
      const float a = Vector3::Dot(d, across);
      const float depth = (d - across * a).length();
      if (depth > x.halfDepth + 1.5f) continue;
      // On the zebra, or walking towards it from the kerb.
      if (std::fabs(a) <= x.halfLength || (w.moving && std::fabs(a) <= x.halfLength + x.approach)) crossingBusy_[c] = true;
    }
  }
}

void TrafficManager::CountContacts() {
  // A rectangle test in the vehicle's frame, a little larger than its box.
  auto inside = [](const TrafficVehicle& v, const Vector3& q, float margin) {
    const Vector3 local = v.object->transform().InverseTransformPoint(q);
    return std::fabs(local.x - v.footprint.centerX) <= v.footprint.halfWidth + margin &&
           std::fabs(local.z - v.footprint.centerZ) <= v.footprint.halfLength + margin;
  };
  for (Walker& w : walkers_) {
    const Transform* t = w.transform.get();
    bool touched = false;
    if (t != nullptr && t->owner().effectiveActive()) {
      const Vector3 p = t->position();
      for (const Spot& spot : spots_) {
        if (std::fabs(spot.x - p.x) > 6 || std::fabs(spot.z - p.z) > 6) continue;
        const TrafficVehicle& v = vehicles_[spot.index];
        if (v.present && inside(v, p, 0.2f)) touched = true;
      }
    }
    if (touched && !w.touched) ++stats_.pedestriansPassedThrough;
    w.touched = touched;
  }
  const Vector3* points = obstaclePoints_;
  const int n = obstaclePointCount_;
  for (const Spot& spot : spots_) {
    TrafficVehicle& v = vehicles_[spot.index];
    bool touching = false;
    if (v.present && n > 0 && ObstacleDistance(v.position) < v.footprint.halfLength + 1.5f) {
      for (int k = 0; k < n && !touching; ++k) touching = inside(v, points[k], 0.1f);
      // Or a corner of the vehicle inside the obstacle's box.
      for (int i = -1; i <= 1 && !touching; i += 2) {
        for (int k = -1; k <= 1 && !touching; k += 2) {
          const Vector3 corner = v.object->transform().TransformPoint(
              Vector3(v.footprint.centerX + v.footprint.halfWidth * static_cast<float>(i), 0,
                      v.footprint.centerZ + v.footprint.halfLength * static_cast<float>(k)));
          touching = ObstacleDistance(corner) <= 0.1f;
        }
      }
    }
    if (touching && !v.touchingObstacle) ++stats_.playerContacts;
    v.touchingObstacle = touching;
  }
}

int TrafficManager::VehiclesStandingFor(float seconds) const {
  int n = 0;
  const float now = Time::time();
  for (const TrafficVehicle& v : vehicles_) {
    if (v.placed && v.object && v.object->effectiveActive() && now - v.anchorTime >= seconds) ++n;
  }
  return n;
}

void TrafficManager::Steer(TrafficVehicle& vehicle) {
  if (vehicle.route.empty()) {
    vehicle.removeFlag = true;
    return;
  }
  const int index = vehicle.gliding ? static_cast<int>(vehicle.glideIndex) : vehicle.driver->RouteIndex();
  if (index >= static_cast<int>(vehicle.route.size()) - 3) {
    ExtendRoute(vehicle, index);
    if (vehicle.route.empty()) {
      vehicle.removeFlag = true;
      return;
    }
  }
  const int at = vehicle.gliding ? static_cast<int>(vehicle.glideIndex) : vehicle.driver->RouteIndex();
  const size_t i = static_cast<size_t>(std::clamp(at, 0, static_cast<int>(vehicle.route.size()) - 1));
  vehicle.lane = vehicle.routePointLane[i];
  const Vector3 p = vehicle.position;
  // A gliding vehicle stops at once; a driving one needs its braking distance, with a little room.
  const float speed = vehicle.gliding ? 0.0f
                      : vehicle.body != nullptr ? vehicle.body->velocity().length()
                                                : (vehicle.held ? 0.0f : cruiseSpeed);
  const float stopping = speed * speed / (2 * std::max(brakingDeceleration, 0.1f)) + 0.5f;

  bool hold = false;
  bool signalHold = false;
  float limit = -1;
  // The stop line ahead, judged from where the vehicle stands.
  float toLine = 0;
  const int lineLane = LineLaneAhead(vehicle, i, &toLine);
  if (lineLane != vehicle.lineLane) {
    vehicle.committed = false;
  } else if (lineLane >= 0 && vehicle.toLine > 0 && toLine <= 0) {
    // Over the line this step.
    const TrafficLane& crossed = lanes[static_cast<size_t>(lineLane)];
    const TrafficSignal* signal = SignalOf(lineLane);
    if (signal != nullptr && !signal->MayPass()) ++stats_.redLightViolations;
    if (crossed.yield && !vehicle.committed && JunctionBusy(crossed.junction, vehicle)) ++stats_.giveWayViolations;
  }
  vehicle.lineLane = lineLane;
  vehicle.toLine = toLine;
  if (lineLane >= 0 && toLine > 0) {
    const TrafficLane& l = lanes[static_cast<size_t>(lineLane)];
    const TrafficSignal* signal = SignalOf(lineLane);
    const bool red = signal != nullptr && !signal->MayPass();
    // A closing signal stops whoever can still stop before the line.
    const bool closing = signal != nullptr && !red && signal->Closing() && toLine > stopping;
    const bool busy = l.yield && !vehicle.committed && JunctionBusy(l.junction, vehicle);
    const bool mustStop = red || closing || busy;
    if (!mustStop) {
      if (toLine < holdDistance + commitDistance) vehicle.committed = true;
    } else if (toLine < holdDistance + std::max(stopping - 0.5f, 0.0f)) {
      // Braking from here, it comes to stand about the hold distance before the line.
      hold = true;
      signalHold = red || closing;
    } else if (toLine < approachDistance) {
      limit = approachSpeed;
    }
  }
  // Someone on a crossing ahead, or stepping onto it.
  const float crossing = BusyCrossingAhead(vehicle);
  if (crossing < 1e8f && crossing >= 0) {
    const bool tooLate = speed > approachSpeed && crossing < 0.5f * stopping - 0.5f;  // it clears the zebra first
    if (!tooLate && crossing < std::max(2.0f, stopping)) {
      hold = true;
    } else if (!tooLate && crossing < approachDistance) {
      limit = limit < 0 ? approachSpeed : std::min(limit, approachSpeed);
    }
  }
  // The car ahead in its lane or on its path.
  const float gap = GapAhead(vehicle, i);
  if (gap < holdGap) {
    hold = true;
    signalHold = false;
  } else if (gap < slowGap) {
    const float s = approachSpeed * (gap - holdGap) / std::max(slowGap - holdGap, 0.1f) + 1.0f;
    limit = limit < 0 ? s : std::min(limit, s);
  }
  vehicle.held = hold;
  vehicle.signalHeld = hold && signalHold;
  vehicle.driver->Hold(hold);
  vehicle.driver->Slow(limit);

  // Idle and off-route bookkeeping: standing counts as idle whatever holds it but its own red
  // light, so a vehicle caught in a jam is freed by the removal rule.
  const float now = Time::time();
  if (FlatDistance(p, vehicle.anchor) > 1.0f || (vehicle.gliding && !vehicle.held)) {
    vehicle.anchor = p;
    vehicle.anchorTime = now;
  }
  if (!vehicle.gliding) {
    if (speed >= idleSpeed || vehicle.signalHeld) {
      vehicle.idleTime = 0;
    } else {
      vehicle.idleTime += Time::physicsDeltaTime();
    }
    const Vector3 target = vehicle.route[i]->position();
    if (FlatDistance(p, target) > offRouteDistance * 3) vehicle.removeFlag = true;
    if (Vector3::Dot(vehicle.object->transform().up(), Vector3::up()) < 0.3f) vehicle.removeFlag = true;
  }
}

void TrafficManager::Glide(TrafficVehicle& vehicle, float dt) {
  if (vehicle.held || vehicle.route.empty()) return;
  Transform& t = vehicle.object->transform();
  float travel = cruiseSpeed * dt;
  while (travel > 0 && vehicle.glideIndex < vehicle.route.size()) {
    const Vector3 p = t.position();
    const Vector3 target = vehicle.route[vehicle.glideIndex]->position();
    Vector3 d = target - p;
    const float len = d.length();
    if (len <= travel) {
      t.set_position(target);
      travel -= len;
      ++vehicle.glideIndex;
      continue;
    }
    d = d * (1.0f / len);
    t.set_position(p + d * travel);
    Vector3 flat = d;
    flat.y = 0;
    if (flat.lengthSquared() > 1e-6f) t.set_rotation(vehicle.glideFacing.Along(flat));
    travel = 0;
  }
}

void TrafficManager::OnPhysicsStep() {
  if (!initialised_) return;
  const SceneObject* holder = holder_.get();
  if (holder == nullptr || !holder->effectiveActive()) return;
  const float dt = Time::physicsDeltaTime();
  spots_.clear();
  UpdateWalkers(dt);
  for (size_t i = 0; i < vehicles_.size(); ++i) {
    TrafficVehicle& v = vehicles_[i];
    v.present = v.placed && v.object && v.object->effectiveActive();
    if (!v.present) continue;
    const Transform& t = v.object->transform();
    v.position = t.position();
    v.forward = t.forward();
    v.level = FlatUnit(v.forward, &v.heading);
    spots_.push_back({v.position.x, v.position.z, i});
  }
  obstaclePointCount_ = ObstaclePoints(obstaclePoints_);
  for (TrafficVehicle& v : vehicles_) {
    if (!v.present) continue;
    const float d = DistanceToReference(v.position);
    if (reference_ && d > distanceToRemove_) {
      RemoveVehicle(v);
      v.present = false;
      continue;
    }
    const bool far = reference_ && d > physicsDistance;
    if (far != v.gliding) SetGliding(v, far);
    Steer(v);
    if (v.gliding) Glide(v, dt);
  }
  if (countContacts) CountContacts();
}

void TrafficManager::OnUpdate() {
  if (!initialised_) return;
  const SceneObject* holder = holder_.get();
  if (holder == nullptr || !holder->effectiveActive()) return;
  // A vehicle that found no place yet tries again, one a frame.
  for (TrafficVehicle& v : vehicles_) {
    if (!v.placed) {
      Place(v);
      break;
    }
  }
  CheckRemoval();
}

void TrafficManager::CheckRemoval() {
  if (vehicles_.empty()) return;
  nextCheck_ %= vehicles_.size();
  TrafficVehicle& v = vehicles_[nextCheck_];
  nextCheck_ = (nextCheck_ + 1) % vehicles_.size();
  if (!v.placed || !v.object || !v.object->effectiveActive()) return;
  const RemovalSettings* settings = CurrentSettings();
  const bool idle = settings != nullptr && v.idleTime > settings->idleTimeLimit();
  if (!v.removeFlag && !idle) return;
  if ((settings != nullptr && settings->canRemoveVehicle()) || RemovalAllowed(v)) RemoveVehicle(v);
}

bool TrafficManager::RemovalAllowed(const TrafficVehicle& vehicle) const {
  const SceneObject* o = vehicle.object.get();
  return o != nullptr && (!reference_ || DistanceToReference(o->transform().position()) >= minDistanceToAdd_);
}

void TrafficManager::RemoveVehicle(TrafficVehicle& vehicle) {
  ++stats_.removals;
  vehicle.removeFlag = false;
  vehicle.idleTime = 0;
  vehicle.placed = false;
  if (SceneObject* o = vehicle.object.get()) o->SetActive(false);
  Place(vehicle);
}


}  // namespace platform::traffic
