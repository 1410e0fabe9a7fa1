#include "platform/traffic/Traffic.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace platform::traffic {

void TrafficLane::Describe(content::Fields<TrafficLane>& f) {
  f.Add("points", &TrafficLane::points)
      .Add("next", &TrafficLane::next)
      .Add("junction", &TrafficLane::junction)
      .Add("signal", &TrafficLane::signal)
      .Add("yield", &TrafficLane::yield);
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
      .Add("obstacleReach", &TrafficManager::obstacleReach);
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

TrafficSignal* SignalOf(const Handle<SceneObject>& object) {
  SceneObject* o = object.get();
  if (o == nullptr) return nullptr;
  for (const auto& c : o->components()) {
    if (auto* s = dynamic_cast<TrafficSignal*>(c.get())) return c->alive() ? s : nullptr;
  }
  return nullptr;
}

float FlatDistance(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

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
    for (size_t p = 0; p < lane.points.size(); ++p) {
      SceneObject* point = SceneObject::Create("Lane" + std::to_string(l) + "_" + std::to_string(p), points);
      point->transform().set_position(lane.points[p]);
      lanePoints_[l].push_back(&point->transform());
    }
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
    if (lane.points.size() < 2) continue;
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
    if (const Transform* o = obstacle_.get(); o != nullptr && FlatDistance(o->position(), at) < slowGap) clear = false;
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
  // The obstacle (the player's car) counts already while it waits at the junction's edge.
  const Transform* o = obstacle_.get();
  return o != nullptr && FlatDistance(o->position(), j.center) < j.radius + obstacleReach;
}

float TrafficManager::GapAhead(const TrafficVehicle& vehicle) const {
  const Vector3 p = vehicle.position;
  Vector3 f = vehicle.forward;
  f.y = 0;
  if (f.lengthSquared() < 1e-6f) return 1e9f;
  f = f.normalized();
  float best = 1e9f;
  auto consider = [&](const Vector3& q) {
    Vector3 d = q - p;
    d.y = 0;
    const float along = Vector3::Dot(d, f);
    if (along <= 0 || along > slowGap) return;
    const Vector3 side = d - f * along;
    if (laneHalfWidth < 0 || side.lengthSquared() > laneHalfWidth * laneHalfWidth) return;
    best = std::min(best, along);
  };
  // Only a vehicle within a square around this one can be in its lane ahead.
  const float reach = (std::fabs(slowGap) + std::fabs(laneHalfWidth)) * 1.001f + 1e-3f;
  for (const Spot& spot : spots_) {
    if (std::fabs(spot.x - p.x) > reach || std::fabs(spot.z - p.z) > reach) continue;
    const TrafficVehicle& other = vehicles_[spot.index];
    if (&other == &vehicle || !other.present) continue;
    consider(other.position);
  }
  if (const Transform* o = obstacle_.get()) consider(o->position());
  return best;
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
  const int lane = vehicle.routePointLane[i];
  if (lane != vehicle.lane) {
    vehicle.lane = lane;
    vehicle.committed = false;
  }
  const Vector3 p = vehicle.position;
  const TrafficLane& l = lanes[static_cast<size_t>(lane)];

  bool hold = false;
  float limit = -1;
  // The stop line at the lane's end.
  if (l.junction >= 0 && !vehicle.committed && !l.points.empty()) {
    const float toEnd = FlatDistance(p, l.points.back());
    const TrafficSignal* signal = SignalOf(l.signal);
    const bool mustStop = (signal != nullptr && !signal->MayPass()) || (l.yield && JunctionBusy(l.junction, vehicle));
    if (!mustStop && toEnd < holdDistance + commitDistance) {
      vehicle.committed = true;
    } else if (mustStop && toEnd < holdDistance) {
      hold = true;
    } else if (mustStop && toEnd < approachDistance) {
      limit = approachSpeed;
    }
  }
  // The car ahead.
  const float gap = GapAhead(vehicle);
  if (gap < holdGap) {
    hold = true;
  } else if (gap < slowGap) {
    const float s = approachSpeed * (gap - holdGap) / std::max(slowGap - holdGap, 0.1f) + 1.0f;
    limit = limit < 0 ? s : std::min(limit, s);
  }
  vehicle.held = hold;
  vehicle.driver->Hold(hold);
  vehicle.driver->Slow(limit);

  // Idle and off-route bookkeeping.
  if (!vehicle.gliding) {
    const float speed = vehicle.body != nullptr ? vehicle.body->velocity().length() : 0.0f;
    if (!hold && limit < 0 && speed < idleSpeed) {
      vehicle.idleTime += Time::deltaTime();
    } else if (hold || speed >= idleSpeed) {
      vehicle.idleTime = 0;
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
    if (flat.lengthSquared() > 1e-6f) t.set_rotation(Quaternion::LookRotation(flat));
    travel = 0;
  }
}

void TrafficManager::OnPhysicsStep() {
  if (!initialised_) return;
  const SceneObject* holder = holder_.get();
  if (holder == nullptr || !holder->effectiveActive()) return;
  const float dt = Time::physicsDeltaTime();
  spots_.clear();
  for (size_t i = 0; i < vehicles_.size(); ++i) {
    TrafficVehicle& v = vehicles_[i];
    v.present = v.placed && v.object && v.object->effectiveActive();
    if (!v.present) continue;
    const Transform& t = v.object->transform();
    v.position = t.position();
    v.forward = t.forward();
    spots_.push_back({v.position.x, v.position.z, i});
  }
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
  ++removed_;
  vehicle.removeFlag = false;
  vehicle.idleTime = 0;
  vehicle.placed = false;
  if (SceneObject* o = vehicle.object.get()) o->SetActive(false);
  Place(vehicle);
}


}  // namespace platform::traffic
