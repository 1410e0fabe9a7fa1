#include "level/traffic/RovaSkidmarks.h"

#include <algorithm>

#include "platform/render/Mesh.h"
#include "platform/render/Renderers.h"

using engine::Vector3;

void SkidMarkMesh::Clear() {
  vertices.clear();
  normals.clear();
  tangents.clear();
  colors.clear();
  uv.clear();
  triangles.clear();
}

void RovaSkidmarks::Describe(engine::content::Fields<RovaSkidmarks>& f) {
  f.Add("maxMarks", &RovaSkidmarks::maxMarks)
      .Add("markWidth", &RovaSkidmarks::markWidth)
      .Add("groundOffset", &RovaSkidmarks::groundOffset)
      .Add("minDistance", &RovaSkidmarks::minDistance)
      .Add("indexShift", &RovaSkidmarks::indexShift);
}
ENGINE_REGISTER(RovaSkidmarks)

void RovaSkidmarks::OnCreate() {
  maxMarks = std::max(maxMarks, 1);
  skidmarks.assign(static_cast<size_t>(maxMarks), markSection{});
  if (auto* filter = FindComponent<engine::MeshFilter>(); filter != nullptr && !filter->hasMesh()) {
    filter->set_mesh(std::make_shared<engine::Mesh>());
  }
}

void RovaSkidmarks::OnStart() {
  if (transform().position().lengthSquared() >= 1e-10f) transform().set_position(Vector3::zero());
}

int64_t RovaSkidmarks::AddSkidMark(const Vector3& pos, const Vector3& normal, float intensity, int64_t lastIndex) {
  intensity = std::min(intensity, 1.0f);
  if (intensity < 0) return -1;
  markSection& cur = skidmarks[static_cast<size_t>(numMarks % maxMarks)];
  cur.pos = pos + normal * groundOffset;
  cur.normal = normal;
  cur.intensity = intensity;
  cur.lastIndex = lastIndex;
  if (lastIndex != -1) {
    markSection& last = skidmarks[static_cast<size_t>(lastIndex % maxMarks)];
    const Vector3 dir = cur.pos - last.pos;
    Vector3 x = Vector3::Cross(dir, normal);
    x = x.length() < 0.00001f ? Vector3::zero() : x.normalized();
    cur.tangent = engine::Vector4(x.x, x.y, x.z, 1);
    cur.posl = cur.pos + x * (markWidth * 0.5f);
    cur.posr = cur.pos - x * (markWidth * 0.5f);
    if (last.lastIndex == -1) {
      last.tangent = cur.tangent;
      last.posl = last.pos + x * (markWidth * 0.5f);
      last.posr = last.pos - x * (markWidth * 0.5f);
    }
  }
  ++numMarks;
  updated = true;
  return numMarks - 1;
}

void RovaSkidmarks::RebuildMesh() {
  ++rebuilds_;
  mesh_.Clear();
  const int64_t count = std::min<int64_t>(numMarks, maxMarks);
  int k = 0;
  for (int64_t i = 0; i < count; ++i) {
    const markSection& cur = skidmarks[static_cast<size_t>(i)];
    if (cur.lastIndex == -1 || cur.lastIndex <= numMarks - maxMarks) continue;
    const markSection& last = skidmarks[static_cast<size_t>(cur.lastIndex % maxMarks)];
    mesh_.vertices.insert(mesh_.vertices.end(), {last.posl, last.posr, cur.posl, cur.posr});
    mesh_.normals.insert(mesh_.normals.end(), {last.normal, last.normal, cur.normal, cur.normal});
    mesh_.tangents.insert(mesh_.tangents.end(), {last.tangent, last.tangent, cur.tangent, cur.tangent});
    const engine::Color a(0, 0, 0, last.intensity);
    const engine::Color b(0, 0, 0, cur.intensity);
    mesh_.colors.insert(mesh_.colors.end(), {a, a, b, b});
    mesh_.uv.insert(mesh_.uv.end(), {engine::Vector2(0, 0), engine::Vector2(1, 0), engine::Vector2(0, 1), engine::Vector2(1, 1)});
    const int v = 4 * k;
    mesh_.triangles.insert(mesh_.triangles.end(), {v, v + 2, v + 1, v + 2, v + 3, v + 1});
    ++k;
  }
  if (auto* filter = FindComponent<engine::MeshFilter>(); filter != nullptr && filter->hasMesh()) {
    engine::Mesh& m = *filter->sharedMesh();
    m.Clear();
    if (m.set_indexFormat(engine::IndexFormat::UInt32)) {
      m.set_vertices(mesh_.vertices);
      m.set_normals(mesh_.normals);
      m.set_uv(mesh_.uv);
      m.set_colors(mesh_.colors);
      m.set_triangles(mesh_.triangles);
    }
  }
}

void RovaSkidmarks::OnPostUpdate() {
  if (!updated) return;
  updated = false;
  RebuildMesh();
}
