/*
 * Builds a scene's navigation mesh with Recast and Detour and steers agents along it.
 * NavMeshes::ForScene gathers collider triangles, has NavMeshData::Build turn them into a mesh and
 * keeps the outcome for FindPath to query. The work is pulled by NavMeshAgent::desiredVelocity,
 * which searches again when the path is too old, follows its corners and adds a push away from
 * more important agents. SetDestination only marks a path as outdated. Enabled agents find each
 * other through one shared list.
 */
#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {
// Fixed sizes of the path buffers on the stack. A longer path is no error: Detour fills them from
// the start and cuts off the rest, which an agent gets when it searches again.
constexpr int kMaxPolys = 512;
constexpr int kMaxCorners = 32;

// Frees a Recast object on whichever return leaves Build. It must not be copied, as both copies
// would free the same pointer.
template <typename T, void (*Free)(T*)>
struct Owned {
  T* ptr = nullptr;
  ~Owned() {
    if (ptr != nullptr) Free(ptr);
  }
};
}  // namespace

struct NavMeshData::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  // The query holds a pointer to the mesh, so it goes first.
  ~Impl() {
    if (query != nullptr) dtFreeNavMeshQuery(query);
    if (mesh != nullptr) dtFreeNavMesh(mesh);
  }
};

NavMeshData::NavMeshData() : impl_(std::make_unique<Impl>()) {}
NavMeshData::~NavMeshData() = default;

bool NavMeshData::valid() const { return impl_->query != nullptr; }

int NavMeshData::polygonCount() const {
  if (impl_->mesh == nullptr) return 0;
  const dtNavMesh* m = impl_->mesh;
  int count = 0;
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* tile = m->getTile(i);
    if (tile != nullptr && tile->header != nullptr) count += tile->header->polyCount;
  }
  return count;
}

// Each Recast stage reads the result of the one before. A failure before the Detour data exists
// leaves an earlier mesh in place; a later failure leaves this object empty.
bool NavMeshData::Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                        const NavMeshSettings& s) {
  if (vertices.empty() || triangles.size() < 3) return false;
  std::vector<float> verts(vertices.size() * 3);
  for (size_t i = 0; i < vertices.size(); ++i) {
    verts[i * 3] = vertices[i].x;
    verts[i * 3 + 1] = vertices[i].y;
    verts[i * 3 + 2] = vertices[i].z;
  }
  const int nverts = static_cast<int>(vertices.size());
  const int ntris = static_cast<int>(triangles.size() / 3);

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Sizes become whole cells, rounded to the cautious side. With the default settings a height of
  // 2.0 / 0.2 gives 10 cells, a climb of 0.5 / 0.2 = 2.5 gives 2 (0.4 m) and a radius of 0.6 / 0.5
  // = 1.2 gives 2 (1 m).
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  rcContext ctx(false);
  Owned<rcHeightfield, rcFreeHeightField> solid{rcAllocHeightfield()};
  if (solid.ptr == nullptr ||
      !rcCreateHeightfield(&ctx, *solid.ptr, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return false;
  }
  // Zero means not walkable, and marking changes only triangles within the slope limit. Steep ones
  // are rasterized too, so walls still block the ground.
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, triangles.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, triangles.data(), areas.data(), ntris, *solid.ptr,
                            cfg.walkableClimb)) {
    return false;
  }
  // The order matters: this filter makes low steps walkable again, and run last it could restore
  // spans that the next two remove for ledges and low headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid.ptr);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.ptr);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid.ptr);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf{rcAllocCompactHeightfield()};
  // Erosion pulls the walkable area back from walls by the agent's radius, so a path for a point
  // fits the whole agent. It must precede the distance field, from which the regions grow.
  if (chf.ptr == nullptr ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.ptr, *chf.ptr) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.ptr) || !rcBuildDistanceField(&ctx, *chf.ptr) ||
      !rcBuildRegions(&ctx, *chf.ptr, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return false;
  }
  Owned<rcContourSet, rcFreeContourSet> cset{rcAllocContourSet()};
  if (cset.ptr == nullptr ||
      !rcBuildContours(&ctx, *chf.ptr, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset.ptr)) {
    return false;
  }
  Owned<rcPolyMesh, rcFreePolyMesh> pmesh{rcAllocPolyMesh()};
  if (pmesh.ptr == nullptr || !rcBuildPolyMesh(&ctx, *cset.ptr, cfg.maxVertsPerPoly, *pmesh.ptr) ||
      pmesh.ptr->npolys == 0) {
    return false;
  }
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh{rcAllocPolyMeshDetail()};
  if (dmesh.ptr == nullptr ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh.ptr, *chf.ptr, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh.ptr)) {
    return false;
  }
  // Detour's filter passes only polygons that share a flag bit with it. Without this bit, matched
  // by setIncludeFlags below, no query would find anything.
  for (int i = 0; i < pmesh.ptr->npolys; ++i) {
    if (pmesh.ptr->areas[i] == RC_WALKABLE_AREA) pmesh.ptr->flags[i] = 1;
  }

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof(params));
  params.verts = pmesh.ptr->verts;
  params.vertCount = pmesh.ptr->nverts;
  params.polys = pmesh.ptr->polys;
  params.polyAreas = pmesh.ptr->areas;
  params.polyFlags = pmesh.ptr->flags;
  params.polyCount = pmesh.ptr->npolys;
  params.nvp = pmesh.ptr->nvp;
  params.detailMeshes = dmesh.ptr->meshes;
  params.detailVerts = dmesh.ptr->verts;
  params.detailVertsCount = dmesh.ptr->nverts;
  params.detailTris = dmesh.ptr->tris;
  params.detailTriCount = dmesh.ptr->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh.ptr->bmin);
  rcVcopy(params.bmax, pmesh.ptr->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return false;

  impl_ = std::make_unique<Impl>();
  impl_->mesh = dtAllocNavMesh();
  // With DT_TILE_FREE_DATA the mesh owns the buffer once init succeeds; until then it has to be
  // freed here.
  if (impl_->mesh == nullptr || dtStatusFailed(impl_->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    impl_ = std::make_unique<Impl>();
    return false;
  }
  impl_->query = dtAllocNavMeshQuery();
  if (impl_->query == nullptr || dtStatusFailed(impl_->query->init(impl_->mesh, 2048))) {
    impl_ = std::make_unique<Impl>();
    return false;
  }
  impl_->filter.setIncludeFlags(1);
  return true;
}

// The search box reaches twice as far vertically: an extent of 4 looks 8 m up and down. Detour
// reports success even when the box is empty, hence the check for a zero reference.
bool NavMeshData::NearestPoint(const Vector3& p, Vector3* out, float extent) const {
  if (!valid()) return false;
  const float pos[3] = {p.x, p.y, p.z};
  const float ext[3] = {extent, extent * 2, extent};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(impl_->query->findNearestPoly(pos, ext, &impl_->filter, &ref, nearest)) || ref == 0) return false;
  *out = {nearest[0], nearest[1], nearest[2]};
  return true;
}

// Snaps both ends to the mesh, finds the polygons between them and pulls a straight line through
// those to get the corners, the first being the snapped start. For an unreachable end Detour gives
// a partial way, so the list can stop short of `end`.
std::vector<Vector3> NavMeshData::FindPath(const Vector3& start, const Vector3& end) const {
  std::vector<Vector3> corners;
  if (!valid()) return corners;
  const float ext[3] = {4, 8, 4};
  const float s[3] = {start.x, start.y, start.z};
  const float e[3] = {end.x, end.y, end.z};
  dtPolyRef startRef = 0, endRef = 0;
  float sp[3], ep[3];
  dtNavMeshQuery& q = *impl_->query;
  if (dtStatusFailed(q.findNearestPoly(s, ext, &impl_->filter, &startRef, sp)) || startRef == 0) return corners;
  if (dtStatusFailed(q.findNearestPoly(e, ext, &impl_->filter, &endRef, ep)) || endRef == 0) return corners;
  dtPolyRef polys[kMaxPolys];
  int npolys = 0;
  if (dtStatusFailed(q.findPath(startRef, endRef, sp, ep, &impl_->filter, polys, &npolys, kMaxPolys)) || npolys == 0) {
    return corners;
  }
  float straight[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef refs[kMaxCorners];
  int ncorners = 0;
  if (dtStatusFailed(q.findStraightPath(sp, ep, polys, npolys, straight, flags, refs, &ncorners, kMaxCorners))) {
    return corners;
  }
  for (int i = 0; i < ncorners; ++i) corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
  return corners;
}

void NavMeshes::CollectGeometry(Scene* scene, std::vector<Vector3>& vertices, std::vector<int>& triangles) {
  if (scene == nullptr) return;
  auto addBox = [&](const Transform& t, const Vector3& center, const Vector3& size) {
    const int base = static_cast<int>(vertices.size());
    // Bits of i pick the corner: 1 is high x, 2 high y, 4 high z. Corner 6 is low x, high y, high
    // z; the face table relies on this.
    for (int i = 0; i < 8; ++i) {
      const Vector3 local{center.x + ((i & 1) ? 0.5f : -0.5f) * size.x, center.y + ((i & 2) ? 0.5f : -0.5f) * size.y,
                          center.z + ((i & 4) ? 0.5f : -0.5f) * size.z};
      vertices.push_back(t.TransformPoint(local));
    }
    // Faces wound so that the outside faces up for the top (y+) face in a y-up world.
    static const int faces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4}, {0, 4, 6}, {0, 6, 2},
                                     {1, 3, 7}, {1, 7, 5}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
    for (const auto& f : faces) {
      triangles.push_back(base + f[0]);
      triangles.push_back(base + f[1]);
      triangles.push_back(base + f[2]);
    }
  };
  {
    SceneObject::VisitAll([&](SceneObject& o) {
      if (o.scene() != scene || !o.effectiveActive()) return true;
      for (const auto& c : o.components()) {
        auto* collider = dynamic_cast<Collider*>(c.get());
        // The mesh is built once, so colliders under a Rigidbody are left out: they may move and
        // would stay baked in at their first place.
        if (collider == nullptr || !collider->enabled() || collider->isTrigger() ||
            collider->FindInParents<Rigidbody>() != nullptr) {
          continue;
        }
        if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
          addBox(o.transform(), box->center(), box->size);
        } else if (auto* mesh = dynamic_cast<MeshCollider*>(collider)) {
          const int base = static_cast<int>(vertices.size());
          for (const Vector3& v : mesh->vertices) vertices.push_back(o.transform().TransformPoint(v));
          for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
            for (int k = 0; k < 3; ++k) triangles.push_back(base + mesh->triangles[i + static_cast<size_t>(k)]);
          }
        }
      }
      return true;
    });
  }
}

// A failed build is kept as an entry with a null mesh, so the scene is not gathered again for each
// path. A returned pointer survives growth of the list, because the mesh is on the heap, and ends
// with the scene's unload.
NavMeshData* NavMeshes::ForScene(Scene* scene) {
  if (scene == nullptr) return nullptr;
  for (Entry& e : meshes_) {
    if (e.scene == scene) return e.mesh.get();
  }
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  CollectGeometry(scene, vertices, triangles);
  auto mesh = std::make_unique<NavMeshData>();
  ++builds_;
  if (!mesh->Build(vertices, triangles, settings)) {
    Log::Warning("Navigation: scene '" + scene->name() + "' has no walkable geometry; agents head straight for their destination");
    mesh.reset();
  }
  meshes_.push_back({scene, std::move(mesh)});
  return meshes_.back().mesh.get();
}

NavMeshes::NavMeshes() {
  // Forget the mesh of a scene that goes away.
  unloadedEvent_ = &SceneManager::sceneUnloaded();
  // Entries are keyed by the scene's address, which a later scene could reuse and then get the old
  // mesh. The handler captures this, so the destructor has to remove it.
  unloaded_ = unloadedEvent_->Add([this](Scene& scene) {
    meshes_.erase(std::remove_if(meshes_.begin(), meshes_.end(), [&](const Entry& e) { return e.scene == &scene; }),
                  meshes_.end());
  });
}

NavMeshes::~NavMeshes() {
  // The engine's scene manager outlives its systems.
  unloadedEvent_->Remove(unloaded_);
}

namespace {
// Raw pointers to enabled agents, whatever their scene. An agent must leave through OnDisable
// before it is destroyed.
std::vector<NavMeshAgent*>& Agents() {
  static std::vector<NavMeshAgent*> agents;
  return agents;
}
}  // namespace

void NavMeshAgent::Describe(content::Fields<NavMeshAgent>& f) {
  f.Add("radius", &NavMeshAgent::radius)
      .Add("speed", &NavMeshAgent::speed)
      .Add("height", &NavMeshAgent::height)
      .Add("avoidancePriority", &NavMeshAgent::avoidancePriority)
      .Add("repathInterval", &NavMeshAgent::repathInterval);
}
ENGINE_REGISTER(NavMeshAgent)

void NavMeshAgent::OnEnable() { Agents().push_back(this); }
void NavMeshAgent::OnDisable() {
  auto& a = Agents();
  a.erase(std::remove(a.begin(), a.end(), this), a.end());
}

// The distance is measured from the target of the last search, so small steps add up: two moves of
// 0.3 m the same way make 0.6 m, over the 0.5 m limit (0.25 squared), and force a search. Smaller
// shifts wait for repathInterval.
void NavMeshAgent::SetDestination(const Vector3& destination) {
  if (!hasDestination_ || (destination - pathTarget_).lengthSquared() > 0.25f) lastPath_ = -1e9;
  hasDestination_ = true;
  destination_ = destination;
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  corners_.clear();
}

void NavMeshAgent::Repath() {
  // Noted before the search, so that a failed one also waits for the interval instead of running
  // at each query.
  lastPath_ = Time::timeAsDouble();
  pathTarget_ = destination_;
  corners_.clear();
  NavMeshData* mesh = nullptr;
  if (Engine* engine = Engine::TryCurrent()) mesh = engine->System<NavMeshes>().ForScene(owner().scene());
  if (mesh != nullptr) corners_ = mesh->FindPath(transform().position(), destination_);
  // Guarantees the one corner that desiredVelocity needs for front().
  if (corners_.empty()) corners_.push_back(destination_);
}

Vector3 NavMeshAgent::desiredVelocity() {
  if (!hasDestination_) return Vector3::zero();
  if (Time::timeAsDouble() - lastPath_ >= repathInterval || corners_.empty()) Repath();
  const Vector3 p = transform().position();
  // Drop the corners already reached.
  while (corners_.size() > 1) {
    // Reached means within 0.5 m on the ground, whatever the height. The last corner is never
    // dropped here, so front() stays valid.
    Vector3 d = corners_.front() - p;
    d.y = 0;
    if (d.lengthSquared() > 0.25f) break;
    corners_.erase(corners_.begin());
  }
  Vector3 d = corners_.front() - p;
  d.y = 0;
  const float dist = d.length();
  Vector3 v;
  if (dist > 1e-4f) {
    // Only the last corner slows the agent. With radius 0.5 the slowing zone is 1 m, so 0.4 m
    // before the end a speed of 3.5 becomes 1.4.
    const float remaining = corners_.size() == 1 ? dist : 1e9f;
    v = d * (speed * std::min(1.0f, remaining / std::max(radius * 2, 0.5f)) / dist);
  }
  // Step aside from the more important agents touching this one.
  for (NavMeshAgent* other : Agents()) {
    // Agents of equal priority ignore each other, so two left at the default 50 do not step aside.
    if (other == this || other->avoidancePriority >= avoidancePriority) continue;
    Vector3 away = p - other->transform().position();
    away.y = 0;
    const float reach = radius + other->radius;
    const float len = away.length();
    // The push fades to zero at touching distance: with reach 1, distance 0.75 and speed 3.5 it is
    // 0.875. Agents on the same spot give no direction and are passed over.
    if (len < reach && len > 1e-4f) v += away * (speed * (reach - len) / (reach * len));
  }
  if (v.length() > speed) v = v.normalized() * speed;
  return v;
}

}  // namespace platform
