#include "level/traffic/RovaSkidmarks.h"

#include <algorithm>

#include "platform/render/Mesh.h"
#include "platform/render/Renderers.h"

namespace level {

using platform::Vector3;

void RovaSkidmarks::Describe(platform::content::Fields<RovaSkidmarks>& f) {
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
  touched_.assign(static_cast<size_t>(maxMarks), 0);
  drawn_.assign(static_cast<size_t>(maxMarks), 0);
  drawnNow_.assign(static_cast<size_t>(maxMarks), 0);
  if (auto* filter = FindComponent<platform::MeshFilter>(); filter != nullptr && !filter->hasMesh()) {
    filter->set_mesh(std::make_shared<platform::Mesh>());
  }
}

void RovaSkidmarks::OnStart() {
  if (transform().position().lengthSquared() >= 1e-10f) transform().set_position(Vector3::zero());
}

int64_t RovaSkidmarks::AddSkidMark(const Vector3& pos, const Vector3& normal, float intensity, int64_t lastIndex) {
  intensity = std::min(intensity, 1.0f);
  if (intensity < 0) return -1;
  if (lastIndex < -1 || lastIndex >= numMarks) lastIndex = -1;  // no such mark: a new trail
  const size_t slot = static_cast<size_t>(numMarks % maxMarks);
  markSection& cur = skidmarks[slot];
  touched_[slot] = 1;
  cur.pos = pos + normal * groundOffset;
  cur.normal = normal;
  cur.intensity = intensity;
  cur.lastIndex = lastIndex;
  if (lastIndex != -1) {
    const size_t lastSlot = static_cast<size_t>(lastIndex % maxMarks);
    markSection& last = skidmarks[lastSlot];
    const Vector3 dir = cur.pos - last.pos;
    Vector3 x = Vector3::Cross(dir, normal);
    x = x.length() < 0.00001f ? Vector3::zero() : x.normalized();
    cur.tangent = platform::Vector4(x.x, x.y, x.z, 1);
    cur.posl = cur.pos + x * (markWidth * 0.5f);
    cur.posr = cur.pos - x * (markWidth * 0.5f);
    if (last.lastIndex == -1) {
      touched_[lastSlot] = 1;
      last.tangent = cur.tangent;
      last.posl = last.pos + x * (markWidth * 0.5f);
      last.posr = last.pos - x * (markWidth * 0.5f);
    }
  }
  ++numMarks;
  updated = true;
  return numMarks - 1;
}

void RovaSkidmarks::WriteQuad(size_t quad, const markSection& last, const markSection& cur) {
  const size_t v = 4 * quad;
  mesh_.vertices[v] = last.posl;
  mesh_.vertices[v + 1] = last.posr;
  mesh_.vertices[v + 2] = cur.posl;
  mesh_.vertices[v + 3] = cur.posr;
  mesh_.normals[v] = mesh_.normals[v + 1] = last.normal;
  mesh_.normals[v + 2] = mesh_.normals[v + 3] = cur.normal;
  mesh_.tangents[v] = mesh_.tangents[v + 1] = last.tangent;
  mesh_.tangents[v + 2] = mesh_.tangents[v + 3] = cur.tangent;
  mesh_.colors[v] = mesh_.colors[v + 1] = platform::Color(0, 0, 0, last.intensity);
  mesh_.colors[v + 2] = mesh_.colors[v + 3] = platform::Color(0, 0, 0, cur.intensity);
}

// Texture coordinates and triangles follow from the strip count alone.
void RovaSkidmarks::WriteLayout(size_t from, size_t quads) {
  mesh_.vertices.resize(4 * quads);
  mesh_.normals.resize(4 * quads);
  mesh_.tangents.resize(4 * quads);
  mesh_.colors.resize(4 * quads);
  mesh_.uv.resize(4 * quads);
  mesh_.triangles.resize(6 * quads);
  for (size_t q = from; q < quads; ++q) {
    const size_t v = 4 * q;
    mesh_.uv[v] = platform::Vector2(0, 0);
    mesh_.uv[v + 1] = platform::Vector2(1, 0);
    mesh_.uv[v + 2] = platform::Vector2(0, 1);
    mesh_.uv[v + 3] = platform::Vector2(1, 1);
    const int first = static_cast<int>(v);
    const int pattern[6] = {first, first + 2, first + 1, first + 2, first + 3, first + 1};
    std::copy(std::begin(pattern), std::end(pattern), mesh_.triangles.begin() + static_cast<std::ptrdiff_t>(6 * q));
  }
}

void RovaSkidmarks::UploadAll(platform::Mesh* drawn) {
  uploaded_ = nullptr;
  if (drawn == nullptr) return;
  platform::Mesh& m = *drawn;
  m.Clear();
  if (m.set_indexFormat(platform::IndexFormat::UInt32)) {
    m.set_vertices(mesh_.vertices);
    m.set_normals(mesh_.normals);
    m.set_uv(mesh_.uv);
    m.set_colors(mesh_.colors);
    m.set_triangles(mesh_.triangles);
    uploaded_ = &m;
    uploadedRevision_ = m.revision();
  }
}

void RovaSkidmarks::RebuildMesh() {
  ++rebuilds_;
  // The ring's size and flags are read through locals: the flags' byte stores could otherwise
  // alias every member, which the loop below would then read again for each slot.
  const int64_t ring = maxMarks;
  const int64_t count = std::min<int64_t>(numMarks, ring);
  // Mark m lives in slot m % maxMarks; the ones still in the ring are numMarks - maxMarks + d for
  // d in [0, maxMarks), so a predecessor's slot follows from its distance to the oldest one.
  const int64_t oldest = numMarks - ring;
  const int64_t oldestSlot = oldest > 0 ? oldest % ring : 0;
  const int64_t firstKept = std::max<int64_t>(oldest, 0);
  auto slotOf = [oldestSlot, firstKept, ring](int64_t mark) {
    const int64_t slot = oldestSlot + (mark - firstKept);
    return static_cast<size_t>(slot >= ring ? slot - ring : slot);
  };
  // A slot draws a strip from its predecessor while that is still in the ring. The strips that
  // change are those of written slots, of slots whose predecessor was written, and of slots that
  // start or stop drawing.
  const markSection* sections = skidmarks.data();
  const uint8_t* touched = touched_.data();
  const uint8_t* drawn = drawn_.data();
  uint8_t* drawnNow = drawnNow_.data();
  size_t quads = 0;
  int64_t lo = -1;
  int64_t hi = -1;
  for (int64_t i = 0; i < count; ++i) {
    const size_t s = static_cast<size_t>(i);
    const int64_t last = sections[s].lastIndex;
    const bool draws = last != -1 && last > oldest;
    const bool changed = draws != (drawn[s] != 0) || (draws && (touched[s] != 0 || touched[slotOf(last)] != 0));
    if (changed) {
      if (lo < 0) lo = i;
      hi = i;
    }
    drawnNow[s] = draws ? 1 : 0;
    quads += draws ? 1 : 0;
  }
  // Nothing before `lo` changed, so neither did the strips before `first`: with the same strip
  // count only [lo, hi] moves; with another one every strip from `lo` on may have moved.
  const size_t before = mesh_.vertices.size() / 4;
  const bool sameCount = quads == before;
  size_t first = 0;
  size_t end = 0;  // the strips rewritten
  if (lo >= 0) {
    first = static_cast<size_t>(std::count(drawnNow_.begin(), drawnNow_.begin() + lo, uint8_t{1}));
    if (!sameCount) {
      WriteLayout(std::min(before, quads), quads);
      hi = count - 1;
    }
    size_t k = first;
    for (int64_t i = lo; i <= hi; ++i) {
      const markSection& cur = skidmarks[static_cast<size_t>(i)];
      if (drawnNow_[static_cast<size_t>(i)] != 0) WriteQuad(k++, skidmarks[slotOf(cur.lastIndex)], cur);
    }
    end = k;
  }
  drawn_.swap(drawnNow_);
  std::fill(touched_.begin(), touched_.end(), uint8_t{0});

  auto* filter = FindComponent<platform::MeshFilter>();
  platform::Mesh* m = filter != nullptr && filter->hasMesh() ? filter->sharedMesh().get() : nullptr;
  // The drawn mesh as this last wrote it, with every channel (it had a strip), takes only the
  // strips that changed, growing or shrinking at its end with their number.
  const bool patchable = m != nullptr && m == uploaded_ && m->revision() == uploadedRevision_ &&
                         m->vertexCount() == static_cast<int>(4 * before) && before > 0;
  if (!patchable || (!sameCount && !m->Resize(static_cast<int>(mesh_.vertices.size()), mesh_.triangles))) {
    UploadAll(m);
    return;
  }
  if (first < end) {
    const platform::Mesh::VertexEdit edit = m->EditVertices();
    const auto from = static_cast<std::ptrdiff_t>(4 * first);
    const auto to = static_cast<std::ptrdiff_t>(4 * end);
    std::copy(mesh_.vertices.begin() + from, mesh_.vertices.begin() + to, edit.vertices.begin() + from);
    std::copy(mesh_.normals.begin() + from, mesh_.normals.begin() + to, edit.normals.begin() + from);
    std::copy(mesh_.colors.begin() + from, mesh_.colors.begin() + to, edit.colors.begin() + from);
    if (!sameCount) std::copy(mesh_.uv.begin() + from, mesh_.uv.begin() + to, edit.uv.begin() + from);
  }
  uploadedRevision_ = m->revision();
}

void RovaSkidmarks::OnPostUpdate() {
  if (!updated) return;
  updated = false;
  RebuildMesh();
}

}  // namespace level
