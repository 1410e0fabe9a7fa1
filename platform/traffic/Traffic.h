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
// slows or holds it behind the car ahead in its lane or on its path, holds it before a crossing
// while someone walks on it or steps onto it, and takes it back to the pool once it is beyond
// the remove distance. The stop line is judged from where the vehicle stands, whatever route
// point it already drives to, and a vehicle that can no longer stop when its signal starts to
// close drives on. The player's car (the obstacle) counts by its box, not its centre. The vehicles themselves drive through their TrafficDriver component (the AI
// car driver on wheel colliders); vehicles farther than `physicsDistance` from the reference
// glide along their route without physics and switch back to driving when they come near.
//
// Every frame the manager also checks one vehicle (in turn) against the removal rule: a vehicle
// flagged for removal (stuck off its route or overturned), or idle (standing, whatever holds it
// but its own red light) for longer than the removal settings allow, is taken away at once when the settings allow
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
  // Passing is still allowed but about to end (the yellow before red): stop if you still can.
  virtual bool Closing() const { return false; }
};

struct TrafficLane {
  std::vector<Vector3> points;
  std::vector<int> next;
  int junction = -1;
  Handle<SceneObject> signal;
  bool yield = false;
  bool spawn = true;  // vehicles may be placed on it (not on the bends through a junction)
  static void Describe(content::Fields<TrafficLane>& f);
};

// A zebra crossing over a road: vehicles on the road stop before it while someone is on it,
// or walks towards it within `approach` metres of its ends.
struct TrafficCrossing {
  Vector3 center;
  Vector3 across{1, 0, 0};  // along the zebra, from kerb to kerb
  float halfLength = 4;     // half the road's width
  float halfDepth = 1.5f;   // half the zebra's depth along the road
  float approach = 3;
  static void Describe(content::Fields<TrafficCrossing>& f);
};

// A ground rectangle in an object's frame (its non-trigger boxes), for the box tests.
struct Footprint {
  float centerX = 0, centerZ = 0;
  float halfWidth = 0.9f, halfLength = 2.2f;
  static Footprint Of(const SceneObject& object);
};

// What the traffic did, counted from the start (the probe and the tests read it).
struct TrafficStats {
  int redLightViolations = 0;  // a stop line crossed while its signal forbade passing
  int giveWayViolations = 0;   // a give-way line crossed into a busy junction
  int removals = 0;
  int pedestriansPassedThrough = 0;  // a vehicle's box reached a walker
  int playerContacts = 0;            // a vehicle's box reached the player's car's box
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

// The rotation that looks along a direction, kept for the last direction asked: a vehicle gliding
// down a straight lane asks for the very same one step after step.
class Facing {
 public:
  const Quaternion& Along(const Vector3& direction);

 private:
  bool known_ = false;
  Vector3 direction_;
  Quaternion rotation_;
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
  Facing glideFacing;     // which way it glides
  float idleTime = 0;
  bool removeFlag = false;
  bool placed = false;
  bool gliding = false;
  bool held = false;      // held by a signal, a junction or the car ahead
  bool committed = false; // past the point of stopping for its junction
  bool signalHeld = false; // held by its own red light (waiting there is not idling)
  int lineLane = -1;       // the lane whose stop line lies ahead
  float toLine = 0;        // metres from the vehicle's centre to that line
  Footprint footprint;
  bool touchingObstacle = false;
  Vector3 anchor;          // where it last stood before moving a metre
  float anchorTime = 0;
  // Where it stands this physics step (taken once a step for the pair checks).
  Vector3 position;
  Vector3 forward;
  Vector3 heading;     // its forward on the ground, unit length, while `level`
  bool level = false;  // not facing (almost) straight up or down
  bool present = false;
};

class TrafficManager : public Component {
 public:
  ENGINE_TYPE(TrafficManager)
  // The lane graph.
  std::vector<TrafficLane> lanes;
  std::vector<TrafficJunction> junctions;
  std::vector<TrafficCrossing> crossings;
  // Objects with this tag are the walkers the crossings watch.
  std::string walkerTag = "Human";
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
  // The braking a vehicle counts on when it decides whether it can still stop (m/s^2).
  float brakingDeceleration = 4;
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
  void SetObstacle(Transform* obstacle);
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
  int removedCount() const { return stats_.removals; }
  const TrafficStats& stats() const { return stats_; }
  // Count walkers and the player's car reached by a vehicle's body (the measuring tools and tests
  // switch it on; the stop-line counts always run).
  bool countContacts = false;
  // Present vehicles that have not moved a metre for `seconds` of game time.
  int VehiclesStandingFor(float seconds) const;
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
  float GapAhead(const TrafficVehicle& vehicle, size_t routeIndex) const;
  // The stop line ahead: that of the lane driven to, or of the lane just left while the vehicle
  // has not reached its end.
  int LineLaneAhead(const TrafficVehicle& vehicle, size_t routeIndex, float* toLine) const;
  // Metres the vehicle's front has to the nearest crossing ahead that someone is on or steps
  // onto (below 0: its front is on it already; a large number: none).
  float BusyCrossingAhead(const TrafficVehicle& vehicle) const;
  void UpdateWalkers(float dt);
  void CountContacts();
  // The obstacle's ground corners and edge middles this step.
  int ObstaclePoints(Vector3* out) const;
  float ObstacleDistance(const Vector3& p) const;
  // The signal at the end of `lane` while it exists, else nullptr.
  const TrafficSignal* SignalOf(int lane) const;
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
  // The obstacle's ground points, taken once a step: nothing the traffic does in its step moves it.
  Vector3 obstaclePoints_[9];
  int obstaclePointCount_ = 0;
  struct Walker {
    Handle<Transform> transform;
    Vector3 last;
    bool moving = false;
    bool touched = false;
  };
  std::vector<Walker> walkers_;
  std::vector<bool> crossingBusy_;
  // Each lane's stop line (its last point, where it enters its junction) and the way into it.
  struct LineEnd {
    bool stops = false;
    Vector3 at;
    Vector3 direction;
    float laneLength = 0;
    Handle<Component> signalOwner;  // its signal, found once
    TrafficSignal* signal = nullptr;
  };
  mutable std::vector<LineEnd> lineEnds_;
  Footprint obstacleFootprint_;
  size_t nextCheck_ = 0;
  TrafficStats stats_;
  RandomSource random_;
};

}  // namespace platform::traffic
