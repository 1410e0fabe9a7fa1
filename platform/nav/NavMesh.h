#pragma once
// Navigation meshes and agents. The navigation mesh of a scene is built from its walkable
// geometry (the static, solid box and mesh colliders) the first time an agent of that scene
// needs a path, and kept for the scene's life. An agent with a destination answers the velocity
// it would like to move at towards the next corner of its path (its speed, slowing over the
// last metres); lower avoidance priorities are more important, and an agent steers away from
// the more important agents it touches. Without a destination the desired velocity is zero;
// where no path is found it points straight at the destination.
#include <memory>
#include <vector>

#include "platform/content/Fields.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector3.h"

namespace platform {

class Scene;

struct NavMeshSettings {
  float cellSize = 0.5f;
  float cellHeight = 0.2f;
  float agentHeight = 2.0f;
  float agentRadius = 0.6f;
  float agentMaxClimb = 0.5f;
  float agentMaxSlope = 40;
};

// One built navigation mesh.
class NavMeshData {
 public:
  NavMeshData();
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  // Builds from triangles (world positions, three indices each); false when nothing walkable.
  bool Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, const NavMeshSettings& settings);
  bool valid() const;
  int polygonCount() const;
  // Path corners from `start` to `end` (both snapped to the mesh); empty when none.
  std::vector<Vector3> FindPath(const Vector3& start, const Vector3& end) const;
  // The nearest point on the mesh within `extent`; false when none.
  bool NearestPoint(const Vector3& p, Vector3* out, float extent = 4) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The scenes' navigation meshes (an engine system).
class NavMeshes : public EngineSystem {
 public:
  NavMeshes();
  ~NavMeshes() override;
  NavMeshSettings settings;
  // The mesh of `scene`, built on first use; nullptr when it has no walkable geometry.
  NavMeshData* ForScene(Scene* scene);
  // Collects the walkable triangles of a scene's static colliders.
  static void CollectGeometry(Scene* scene, std::vector<Vector3>& vertices, std::vector<int>& triangles);
  int buildCount() const { return builds_; }

 private:
  struct Entry {
    Scene* scene;
    std::unique_ptr<NavMeshData> mesh;
  };
  std::vector<Entry> meshes_;
  int builds_ = 0;
  Event<Scene&>* unloadedEvent_ = nullptr;
  Event<Scene&>::Token unloaded_ = 0;
};

class NavMeshAgent : public Component {
 public:
  ENGINE_TYPE(NavMeshAgent)
  float radius = 0.5f;
  float speed = 3.5f;
  float height = 2;
  int avoidancePriority = 50;
  // Seconds between path refreshes while the destination stays put.
  float repathInterval = 0.5f;
  static void Describe(content::Fields<NavMeshAgent>& f);

  // Sets the destination; the path follows at the next velocity query.
  void SetDestination(const Vector3& destination);
  void ResetPath();
  bool hasDestination() const { return hasDestination_; }
  const Vector3& destination() const { return destination_; }
  // The velocity the agent would like to move at (world, at most `speed`).
  Vector3 desiredVelocity();
  // The corners of the current path.
  const std::vector<Vector3>& corners() const { return corners_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Repath();
  bool hasDestination_ = false;
  Vector3 destination_;
  Vector3 pathTarget_;
  std::vector<Vector3> corners_;
  double lastPath_ = -1e9;
};

}  // namespace platform
