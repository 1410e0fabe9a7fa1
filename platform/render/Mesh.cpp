#include "platform/render/Mesh.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace platform {

ENGINE_REGISTER(MeshAsset)

std::string_view TopologyName(MeshTopology topology) {
  switch (topology) {
    case MeshTopology::Triangles:
      return "Triangles";
    case MeshTopology::Quads:
      return "Quads";
    case MeshTopology::Lines:
      return "Lines";
    case MeshTopology::LineStrip:
      return "LineStrip";
    case MeshTopology::Points:
      return "Points";
  }
  return "Triangles";
}

int IndicesPerPrimitive(MeshTopology topology) {
  switch (topology) {
    case MeshTopology::Triangles:
      return 3;
    case MeshTopology::Quads:
      return 4;
    case MeshTopology::Lines:
      return 2;
    default:
      return 1;
  }
}

void Mesh::Changed() {
  static uint64_t next = 0;
  revision_ = ++next;
}

namespace {
int64_t MaxIndex(IndexFormat format) { return format == IndexFormat::UInt16 ? 65535 : 4294967295LL; }
}  // namespace

bool Mesh::CheckIndices(const std::vector<int>& indices, MeshTopology topology, int vertexCount,
                        IndexFormat format) const {
  const int per = IndicesPerPrimitive(topology);
  if (indices.size() % static_cast<size_t>(per) != 0) {
    Log::Error("Mesh '" + name + "': " + std::to_string(indices.size()) + " indices do not make whole " +
               std::string(TopologyName(topology)));
    return false;
  }
  // The range in one pass without an early exit; the first index outside it is looked for only to
  // name it.
  int lowest = 0;
  int highest = 0;
  for (int index : indices) {
    lowest = std::min(lowest, index);
    highest = std::max(highest, index);
  }
  if (indices.empty() || (lowest >= 0 && highest < vertexCount && highest <= MaxIndex(format))) return true;
  for (int index : indices) {
    if (index < 0 || index >= vertexCount || index > MaxIndex(format)) {
      Log::Error("Mesh '" + name + "': index " + std::to_string(index) + " is out of bounds for " +
                 std::to_string(vertexCount) + " vertices");
      return false;
    }
  }
  return true;
}

bool Mesh::set_indexFormat(IndexFormat format) {
  for (const SubMesh& sub : subMeshes_) {
    if (!CheckIndices(sub.indices, sub.topology, vertexCount(), format)) return false;
  }
  indexFormat_ = format;
  Changed();
  return true;
}

bool Mesh::set_vertices(std::vector<Vector3> vertices) {
  for (const SubMesh& sub : subMeshes_) {
    if (!CheckIndices(sub.indices, sub.topology, static_cast<int>(vertices.size()), indexFormat_)) return false;
  }
  vertices_ = std::move(vertices);
  if (!normals_.empty() && normals_.size() != vertices_.size()) normals_.clear();
  if (!uv_.empty() && uv_.size() != vertices_.size()) uv_.clear();
  if (!colors_.empty() && colors_.size() != vertices_.size()) colors_.clear();
  Changed();
  return true;
}

namespace {
// Whether a per-vertex channel of `count` entries fits `vertices` (logged when it does not).
bool FitsVertices(const std::string& mesh, size_t count, size_t vertices, const char* what) {
  if (count == 0 || count == vertices) return true;
  Log::Error("Mesh '" + mesh + "': " + std::to_string(count) + " " + what + " for " + std::to_string(vertices) +
             " vertices");
  return false;
}
}  // namespace

bool Mesh::set_normals(std::vector<Vector3> normals) {
  if (!FitsVertices(name, normals.size(), vertices_.size(), "normals")) return false;
  normals_ = std::move(normals);
  Changed();
  return true;
}

bool Mesh::set_uv(std::vector<Vector2> uv) {
  if (!FitsVertices(name, uv.size(), vertices_.size(), "texture coordinates")) return false;
  uv_ = std::move(uv);
  Changed();
  return true;
}

bool Mesh::set_colors(std::vector<Color> colors) {
  if (!FitsVertices(name, colors.size(), vertices_.size(), "colours")) return false;
  colors_ = std::move(colors);
  Changed();
  return true;
}

Mesh::VertexEdit Mesh::EditVertices() {
  Changed();
  return {vertices_, normals_, uv_, colors_};
}

bool Mesh::Resize(int vertexCount, const std::vector<int>& triangles) {
  if (vertexCount < 0 || !CheckIndices(triangles, MeshTopology::Triangles, vertexCount, indexFormat_)) return false;
  const auto n = static_cast<size_t>(vertexCount);
  vertices_.resize(n);
  if (!normals_.empty()) normals_.resize(n);
  if (!uv_.empty()) uv_.resize(n);
  if (!colors_.empty()) colors_.resize(n);
  // One list of triangles, copied into the room the first one already has.
  subMeshes_.resize(1);
  subMeshes_[0].indices = triangles;
  subMeshes_[0].topology = MeshTopology::Triangles;
  Changed();
  return true;
}

std::vector<int> Mesh::triangles() const {
  std::vector<int> out;
  for (const SubMesh& sub : subMeshes_) {
    if (sub.topology == MeshTopology::Triangles) out.insert(out.end(), sub.indices.begin(), sub.indices.end());
  }
  return out;
}

bool Mesh::set_triangles(const std::vector<int>& triangles) {
  if (!CheckIndices(triangles, MeshTopology::Triangles, vertexCount(), indexFormat_)) return false;
  subMeshes_.assign(1, SubMesh{triangles, MeshTopology::Triangles});
  Changed();
  return true;
}

void Mesh::set_subMeshCount(int count) {
  subMeshes_.resize(static_cast<size_t>(std::max(count, 0)));
  Changed();
}

std::vector<int> Mesh::GetIndices(int subMesh) const {
  if (subMesh < 0 || subMesh >= subMeshCount()) return {};
  return subMeshes_[static_cast<size_t>(subMesh)].indices;
}

MeshTopology Mesh::GetTopology(int subMesh) const {
  if (subMesh < 0 || subMesh >= subMeshCount()) return MeshTopology::Triangles;
  return subMeshes_[static_cast<size_t>(subMesh)].topology;
}

bool Mesh::SetIndices(std::vector<int> indices, MeshTopology topology, int subMesh) {
  if (subMesh < 0) return false;
  if (!CheckIndices(indices, topology, vertexCount(), indexFormat_)) return false;
  if (subMesh >= subMeshCount()) set_subMeshCount(subMesh + 1);
  subMeshes_[static_cast<size_t>(subMesh)] = SubMesh{std::move(indices), topology};
  Changed();
  return true;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  subMeshes_.clear();
  Changed();
}

namespace {
// A mesh as authored, checked as a whole once every field is read.
struct SubMeshFile {
  std::vector<int> indices;
  std::string topology = "Triangles";
  static void Describe(content::Fields<SubMeshFile>& f) {
    f.Add("indices", &SubMeshFile::indices).Add("topology", &SubMeshFile::topology);
  }
};
struct MeshFile {
  std::string name;
  bool isReadable = true;
  bool indexFormat32 = false;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::vector<int> triangles;
  std::vector<SubMeshFile> subMeshes;
  static void Describe(content::Fields<MeshFile>& f) {
    f.Add("name", &MeshFile::name)
        .Add("isReadable", &MeshFile::isReadable)
        .Add("indexFormat32", &MeshFile::indexFormat32)
        .Add("vertices", &MeshFile::vertices)
        .Add("normals", &MeshFile::normals)
        .Add("uv", &MeshFile::uv)
        .Add("colors", &MeshFile::colors)
        .Add("triangles", &MeshFile::triangles)
        .Add("subMeshes", &MeshFile::subMeshes);
  }
};
}  // namespace

void Mesh::Read(const content::Json& json, Mesh& out, content::LoadContext& ctx) {
  MeshFile file;
  content::ReadValue(json, file, ctx);
  out = Mesh();
  out.name = file.name;
  out.isReadable = file.isReadable;
  out.indexFormat_ = file.indexFormat32 ? IndexFormat::UInt32 : IndexFormat::UInt16;
  out.vertices_ = std::move(file.vertices);
  if (!out.set_normals(std::move(file.normals))) ctx.Fail("expected one normal per vertex");
  if (!out.set_uv(std::move(file.uv))) ctx.Fail("expected one texture coordinate per vertex");
  if (!out.set_colors(std::move(file.colors))) ctx.Fail("expected one colour per vertex");
  if (!file.triangles.empty() && !out.set_triangles(file.triangles)) {
    ctx.Fail("triangle indices out of range or not whole triangles");
  }
  for (SubMeshFile& sub : file.subMeshes) {
    MeshTopology topology = MeshTopology::Triangles;
    bool known = false;
    for (MeshTopology t : {MeshTopology::Triangles, MeshTopology::Quads, MeshTopology::Lines, MeshTopology::LineStrip,
                           MeshTopology::Points}) {
      if (TopologyName(t) == sub.topology) {
        topology = t;
        known = true;
      }
    }
    if (!known) ctx.Fail("unknown topology '" + sub.topology + "'");
    if (!out.SetIndices(std::move(sub.indices), topology, out.subMeshCount())) {
      ctx.Fail("sub-mesh indices out of range or not whole primitives");
    }
  }
}

void MeshAsset::Describe(content::Fields<MeshAsset>& f) {
  f.Custom("mesh", [](MeshAsset& self, const content::Json& json, content::LoadContext& ctx) {
    self.mesh = std::make_shared<Mesh>();
    Mesh::Read(json, *self.mesh, ctx);
  });
}

}  // namespace platform
