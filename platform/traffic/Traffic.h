#pragma once
// City traffic on a lane graph authored with the scene.
//
// The lane graph is a list of lanes, each a chain of waypoints driven in order, with the lanes
// that may follow it at its end; a lane whose end enters a junction names the junction and may
// carry a signal (an object with a TrafficSignal component, a traffic light) and a yield flag.
// Once initialised with a reference transform, a vehicle count, a pool of vehicle templates and
// the add and remove distances, the manager keeps that many vehicles on the lanes: it places
// them between the two distances from the reference (away from other vehicles), gives each its
// route along the lanes (choosing the next lane at random, from a seeded stream), holds it at the
// stop line while its signal forbids passing or while it must yield to traffic in the junction,
// slows or holds it behind the car ahead, and takes it back to the pool once it is beyond the
// remove distance. The vehicles themselves drive through their TrafficDriver component (the AI
// car driver on wheel colliders); vehicles farther than `physicsDistance` from the reference
// glide along their route without physics and switch back to driving when they come near.
//
// Every frame the manager also checks one vehicle (in turn) against the removal rule: a vehicle
// flagged for removal (stuck off its route or overturned), or idle (standing while nothing holds
// it) for longer than the removal settings allow, is taken away at once when the settings allow
// removal, else only when it is at least the add distance from the reference.
//
// Same seed, same inputs: the same traffic.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/Content.h"
#include "platform/content/Fields.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/util/Random.h"

namespace platform {
class Rigidbody;
}

namespace platform::traffic {

// What a traffic vehicle's driving component does for the manager.
class TrafficDriver {
 public:
  virtual ~TrafficDriver() = default;
  // Drive along `points` (in order) from the first.
  virtual void FollowRoute(const std::vector<Transform*>& points) = 0;
  // Index of the route point being driven to.
  virtual int RouteIndex() const = 0;
  // Hold still with the brakes on, or drive on.
  virtual void Hold(bool hold) = 0;
  // Keep below `metresPerSecond` (below 0: no limit).
  virtual void Slow(float metresPerSecond) = 0;
  // Switch the driving on (a pooled vehicle starts parked) or off.
  virtual void SetDriving(bool driving) = 0;
};

// A signal at a lane's end (a traffic light): whether vehicles may pass now.
class TrafficSignal {
 public:
  virtual ~TrafficSignal() = default;
  virtual bool MayPass() const = 0;
};

struct TrafficLane {
  std::vector<Vector3> points;
  std::vector<int> next;
  int junction = -1;
  Handle<SceneObject> signal;
  bool yield = false;
  static void Describe(content::Fields<TrafficLane>& f);
};

struct TrafficJunction {
  Vector3 center;
  float radius = 8;
  static void Describe(content::Fields<TrafficJunction>& f);
};

// The vehicle templates traffic is made of.
struct VehiclePool {
  std::vector<Template*> vehicles;
  static void Describe(content::Fields<VehiclePool>& f);
};

// The settings the manager reads every frame for the removal rule (the game's traffic
// controller); while none is set, only flagged vehicles are removed.
class RemovalSettings {
 public:
  virtual ~RemovalSettings() = default;
  virtual bool canRemoveVehicle() const = 0;
  virtual float idleTimeLimit() const = 0;
};

struct TrafficVehicle {
  Handle<SceneObject> object;
  TrafficDriver* driver = nullptr;
  Rigidbody* body = nullptr;
  int lane = -1;          // the lane of the point being driven to
  std::vector<int> routeLanes;  // lanes of the current route, in order
  std::vector<Transform*> route;
  std::vector<int> routePointLane;  // the lane of each route point
  size_t glideIndex = 0;  // route point a gliding vehicle moves to
  float idleTime = 0;
  bool removeFlag = false;
  bool placed = false;
  bool gliding = false;
  bool held = false;      // held by a signal, a junction or the car ahead
  bool committed = false; // past the point of stopping for its junction
  // Where it stands this physics step (taken once a step for the pair checks).
  Vector3 position;
  Vector3 forward;
  bool present = false;
};

class TrafficManager : public Component {
 public:
  ENGINE_TYPE(TrafficManager)
  // The lane graph.
  std::vector<TrafficLane> lanes;
  std::vector<TrafficJunction> junctions;
  // Stream seed (0: taken from the game-wide stream).
  int seed = 1;
  // Vehicles beyond this distance from the reference glide along their route without physics.
  float physicsDistance = 90;
  // Speed of gliding vehicles and of free driving (m/s).
  float cruiseSpeed = 8;
  // Approach speed before a stop line, and the distance of the approach.
  float approachSpeed = 4;
  float approachDistance = 14;
  // Distance before the stop line at which a vehicle holds, and inside which it no longer stops.
  float holdDistance = 3.5f;
  float commitDistance = 2.0f;
  // Car-ahead gaps: hold below, slow below.
  float holdGap = 7;
  float slowGap = 14;
  float laneHalfWidth = 2.0f;
  // Standing slower than this counts as idle (m/s); off route by more than this flags (m).
  float idleSpeed = 0.5f;
  float offRouteDistance = 12;
  // How much farther from a junction's centre than its radius the obstacle still keeps it busy.
  float obstacleReach = 3;
  static void Describe(content::Fields<TrafficManager>& f);

  // Initialises the traffic once (later calls log and do nothing).
  void Initialize(Transform* reference, int count, const VehiclePool& pool, float minDistanceToAdd,
                  float distanceToRemove);
  bool initialised() const { return initialised_; }
  // The container of the traffic vehicles (created at initialisation).
  SceneObject* holder() const { return holder_.get(); }
  Transform* reference() const { return reference_.get(); }
  const std::vector<TrafficVehicle>& vehicles() const { return vehicles_; }
  std::vector<TrafficVehicle>& vehicles() { return vehicles_; }
  // Objects every vehicle keeps its gap to and yields to (the player's car).
  void SetObstacle(Transform* obstacle) { obstacle_ = obstacle; }
  Transform* obstacle() const { return obstacle_.get(); }
  // The removal settings read every frame (held weakly through their component).
  static void SetRemovalSettings(Component* owner, RemovalSettings* settings);
  // Raised when the manager creates its vehicle container.
  static Event<SceneObject&>& HolderCreated();

  // The package's own removal test: the vehicle is at least the add distance from the reference.
  bool RemovalAllowed(const TrafficVehicle& vehicle) const;
  // Takes the vehicle back to the pool and places it anew.
  void RemoveVehicle(TrafficVehicle& vehicle);
  // Index of the vehicle the next frame checks.
  size_t nextCheck() const { return nextCheck_; }
  int removedCount() const { return removed_; }
  // The lane point objects (route waypoints) of lane `lane`.
  const std::vector<Transform*>& LanePoints(int lane) const { return lanePoints_.at(static_cast<size_t>(lane)); }

  void OnUpdate() override;
  void OnPhysicsStep() override;

 private:
  bool Place(TrafficVehicle& vehicle);
  void ExtendRoute(TrafficVehicle& vehicle, int fromIndex);
  void Steer(TrafficVehicle& vehicle);
  void Glide(TrafficVehicle& vehicle, float dt);
  void SetGliding(TrafficVehicle& vehicle, bool gliding);
  bool JunctionBusy(int junction, const TrafficVehicle& self) const;
  float GapAhead(const TrafficVehicle& vehicle) const;
  float DistanceToReference(const Vector3& p) const;
  int PickNext(int lane);
  void CheckRemoval();

  bool initialised_ = false;
  Handle<Transform> reference_;
  Handle<Transform> obstacle_;
  Handle<SceneObject> holder_;
  Handle<SceneObject> pointsRoot_;
  std::vector<std::vector<Transform*>> lanePoints_;
  std::vector<Template*> pool_;
  float minDistanceToAdd_ = 0;
  float distanceToRemove_ = 0;
  std::vector<TrafficVehicle> vehicles_;
  // This step's ground positions of the present vehicles, packed for the searches among them.
  struct Spot {
    float x, z;
    size_t index;
  };
  std::vector<Spot> spots_;
  size_t nextCheck_ = 0;
  int removed_ = 0;
  RandomSource random_;
};

}  // namespace platform::traffic
