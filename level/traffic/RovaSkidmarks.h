#pragma once
// The scene's skid marks: a ring of mark sections (world positions) that trails of slipping
// wheels add to, turned into one mesh of black strips whose alpha is the slip intensity. The
// mesh is rebuilt after the frame's updates, only in frames that added a mark, rewriting only the
// strips from the first that changed (to the last that changed while their number stays the same).
#include <cstdint>
#include <vector>

#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/render/Mesh.h"

// A mesh with every channel the strips need; the engine's mesh on the object gets all but the
// tangents, so the window draws each section's fade from its vertex colours.
namespace level {

struct SkidMarkMesh {
  std::vector<platform::Vector3> vertices;
  std::vector<platform::Vector3> normals;
  std::vector<platform::Vector4> tangents;
  std::vector<platform::Color> colors;
  std::vector<platform::Vector2> uv;
  std::vector<int> triangles;
};

class RovaSkidmarks : public platform::Component {
 public:
  ENGINE_TYPE(RovaSkidmarks)
  struct markSection {
    platform::Vector3 pos;
    platform::Vector3 normal;
    platform::Vector4 tangent;
    platform::Vector3 posl;
    platform::Vector3 posr;
    float intensity = 0;
    int64_t lastIndex = -1;
  };

  int maxMarks = 1024;
  float markWidth = 0.275f;
  float groundOffset = 0.02f;
  float minDistance = 0.1f;  // not read
  int indexShift = 0;        // not read
  int64_t numMarks = 0;
  std::vector<markSection> skidmarks;
  bool updated = false;
  static void Describe(platform::content::Fields<RovaSkidmarks>& f);

  // Adds a section continuing `lastIndex` (-1: a new trail); answers its index or -1.
  int64_t AddSkidMark(const platform::Vector3& pos, const platform::Vector3& normal, float intensity,
                      int64_t lastIndex);
  void RebuildMesh();
  const SkidMarkMesh& mesh() const { return mesh_; }
  int rebuildCount() const { return rebuilds_; }

  void OnCreate() override;
  void OnStart() override;
  void OnPostUpdate() override;

 private:
  void WriteQuad(size_t quad, const markSection& last, const markSection& cur);
  void WriteLayout(size_t from, size_t quads);
  void UploadAll(platform::Mesh* drawn);
  SkidMarkMesh mesh_;
  int rebuilds_ = 0;
  // Per ring slot: written since the last build, and whether it drew a strip then (and now).
  std::vector<uint8_t> touched_, drawn_, drawnNow_;
  // The drawn mesh as this last wrote it (patched in place while nothing else changed it).
  const platform::Mesh* uploaded_ = nullptr;
  uint64_t uploadedRevision_ = 0;
};

}  // namespace level
