#include "level/traffic/RovaSkidmarks.h"

#include <algorithm>

#include "platform/render/Mesh.h"
#include "platform/render/Renderers.h"

using engine::Vector3;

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
  const int64_t count = std::min<int64_t>(numMarks, maxMarks);
  // Mark m lives in slot m % maxMarks; the ones still in the ring are numMarks - maxMarks + d for
  // d in [0, maxMarks), so a predecessor's slot follows from its distance to the oldest one.
  const int64_t oldest = numMarks - maxMarks;
  const int64_t oldestSlot = oldest > 0 ? oldest % maxMarks : 0;
  auto slotOf = [&](int64_t mark) {
    const int64_t slot = oldestSlot + (mark - std::max<int64_t>(oldest, 0));
    return static_cast<size_t>(slot >= maxMarks ? slot - maxMarks : slot);
  };
  size_t quads = 0;
  for (int64_t i = 0; i < count; ++i) {
    const markSection& cur = skidmarks[static_cast<size_t>(i)];
    if (cur.lastIndex != -1 && cur.lastIndex > oldest) ++quads;
  }
  const size_t before = mesh_.vertices.size() / 4;
  mesh_.vertices.resize(4 * quads);
  mesh_.normals.resize(4 * quads);
  mesh_.tangents.resize(4 * quads);
  mesh_.colors.resize(4 * quads);
  mesh_.uv.resize(4 * quads);
  mesh_.triangles.resize(6 * quads);
  size_t k = 0;
  for (int64_t i = 0; i < count; ++i) {
    const markSection& cur = skidmarks[static_cast<size_t>(i)];
    if (cur.lastIndex == -1 || cur.lastIndex <= oldest) continue;
    const markSection& last = skidmarks[slotOf(cur.lastIndex)];
    const size_t v = 4 * k;
    mesh_.vertices[v] = last.posl;
    mesh_.vertices[v + 1] = last.posr;
    mesh_.vertices[v + 2] = cur.posl;
    mesh_.vertices[v + 3] = cur.posr;
    mesh_.normals[v] = mesh_.normals[v + 1] = last.normal;
    mesh_.normals[v + 2] = mesh_.normals[v + 3] = cur.normal;
    mesh_.tangents[v] = mesh_.tangents[v + 1] = last.tangent;
    mesh_.tangents[v + 2] = mesh_.tangents[v + 3] = cur.tangent;
    mesh_.colors[v] = mesh_.colors[v + 1] = engine::Color(0, 0, 0, last.intensity);
    mesh_.colors[v + 2] = mesh_.colors[v + 3] = engine::Color(0, 0, 0, cur.intensity);
    ++k;
  }
  // Texture coordinates and triangles follow from the strip count alone.
  for (size_t q = before; q < quads; ++q) {
    const size_t v = 4 * q;
    mesh_.uv[v] = engine::Vector2(0, 0);
    mesh_.uv[v + 1] = engine::Vector2(1, 0);
    mesh_.uv[v + 2] = engine::Vector2(0, 1);
    mesh_.uv[v + 3] = engine::Vector2(1, 1);
    const int first = static_cast<int>(v);
    const int pattern[6] = {first, first + 2, first + 1, first + 2, first + 3, first + 1};
    std::copy(std::begin(pattern), std::end(pattern), mesh_.triangles.begin() + static_cast<std::ptrdiff_t>(6 * q));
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
