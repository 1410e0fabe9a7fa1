#pragma once
// Meshes as data: vertices, normals, texture coordinates, vertex colours, sub-meshes of indices
// with their topology, the index format and the readable flag. Headless nothing is drawn; the
// window's renderer reads these.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Fields.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

enum class MeshTopology { Triangles = 0, Quads = 2, Lines = 3, LineStrip = 4, Points = 5 };
// "Triangles", "Quads", "Lines", "LineStrip", "Points".
std::string_view TopologyName(MeshTopology topology);
// Indices per primitive (LineStrip and Points: 1).
int IndicesPerPrimitive(MeshTopology topology);

enum class IndexFormat { UInt16 = 0, UInt32 = 1 };

class Mesh {
 public:
  struct SubMesh {
    std::vector<int> indices;
    MeshTopology topology = MeshTopology::Triangles;
  };

  std::string name;
  // A mesh whose data the game may read and change (the deforming and export code need it).
  bool isReadable = true;

  IndexFormat indexFormat() const { return indexFormat_; }
  // Refused (false, logged) when an existing index does not fit the new format.
  bool set_indexFormat(IndexFormat format);

  const std::vector<Vector3>& vertices() const { return vertices_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  // Replaces the vertices. Refused (false, logged) while an index would point past them.
  bool set_vertices(std::vector<Vector3> vertices);
  const std::vector<Vector3>& normals() const { return normals_; }
  // Empty, or one normal per vertex; refused (false, logged) otherwise.
  bool set_normals(std::vector<Vector3> normals);
  // Texture coordinates: empty, or one per vertex; refused (false, logged) otherwise.
  const std::vector<Vector2>& uv() const { return uv_; }
  bool set_uv(std::vector<Vector2> uv);
  // Vertex colours: empty (every vertex white), or one per vertex; refused (false, logged)
  // otherwise. They multiply the material's colour; an alpha below 1 draws the mesh see-through.
  const std::vector<Color>& colors() const { return colors_; }
  bool set_colors(std::vector<Color> colors);
  // The vertex channels as they are, to change in place (their counts stay): a mesh rebuilt often
  // with the same layout is patched rather than replaced. The revision moves on.
  struct VertexEdit {
    std::span<Vector3> vertices;
    std::span<Vector3> normals;
    std::span<Vector2> uv;
    std::span<Color> colors;
  };
  VertexEdit EditVertices();
  // The vertex channels grown or cut at their end to `vertexCount` (new entries zero, an empty
  // channel stays empty) with `triangles` as the one triangle sub-mesh: a mesh that grows and
  // shrinks at its end keeps what it has. Refused (nothing changed, logged) like set_triangles
  // when an index points past the new vertices.
  bool Resize(int vertexCount, const std::vector<int>& triangles);
  // Changes whenever the mesh does (a renderer keeps its copy on the graphics card until then).
  uint64_t revision() const { return revision_; }

  // Every triangle sub-mesh's indices, in sub-mesh order.
  std::vector<int> triangles() const;
  // Makes the mesh one triangle sub-mesh with these indices (refused like SetIndices).
  bool set_triangles(const std::vector<int>& triangles);

  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  // Adds empty triangle sub-meshes or drops trailing ones.
  void set_subMeshCount(int count);
  // A copy of the indices of sub-mesh `index` (empty when there is none).
  std::vector<int> GetIndices(int subMesh) const;
  MeshTopology GetTopology(int subMesh) const;
  // Sets sub-mesh `subMesh` (the count grows to hold it). Refused (false, logged) when an index is
  // negative, past the vertices or past the index format, or the count is not whole primitives.
  bool SetIndices(std::vector<int> indices, MeshTopology topology, int subMesh);

  // Everything back to empty (the readable flag and name stay).
  void Clear();

  // Reads an authored mesh: {"name", "isReadable", "indexFormat32", "vertices", "normals", "uv",
  // "colors", "triangles", "subMeshes": [{"indices": [...], "topology": "Lines"}]}; fails on a broken one.
  static void Read(const content::Json& json, Mesh& out, content::LoadContext& ctx);

 private:
  bool CheckIndices(const std::vector<int>& indices, MeshTopology topology, int vertexCount, IndexFormat format) const;
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  void Changed();
  uint64_t revision_ = 0;
  std::vector<SubMesh> subMeshes_;
  IndexFormat indexFormat_ = IndexFormat::UInt16;
};

// A mesh loaded by name from content/<name>.json: {"type": "MeshAsset", "fields": {"mesh": {...}}}.
class MeshAsset : public Asset {
 public:
  std::string_view TypeName() const override { return "MeshAsset"; }
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
  static void Describe(content::Fields<MeshAsset>& f);
};

}  // namespace platform
