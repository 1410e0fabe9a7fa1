#pragma once
// Per-car vertex snapshots: <persistent data>/<car folder>/<mesh object name>.semp, each a UTF-8
// line of the mesh's vertices "x y z" joined by "v|". The car folder is the car object's name
// without the 7-character instance suffix, which is the name of its template.
//
// Snapshots come from outside the game (nothing in it writes them): a record with a malformed
// number or a wrong component count is refused whole (no vertices) and logged, and folder or
// file names that are empty, hold a path separator or ".." are refused.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderers.h"

namespace vehicle {

struct MeshData {
  std::vector<platform::Vector3> verts;
  std::vector<platform::Vector3> normals;
  std::vector<int> triangle;
  std::vector<int> indicies;
};

class MeshDataConverter {
 public:
  // The car's snapshot folder name: its object name without the last 7 characters; empty when the
  // name is not longer than that.
  static std::string CarFolderName(const platform::SceneObject& car);
  // The car's snapshot folder, or nothing for a refused name.
  static std::optional<std::string> CarFolder(const platform::SceneObject& car);

  // The snapshot of `meshObject`; nothing when the folder or the file is missing or a name is
  // refused. A malformed record gives a record without vertices.
  static std::optional<MeshData> LoadModel(const platform::SceneObject& car, const platform::SceneObject& meshObject);
  // Parses snapshot text: the last "mo|" part wins.
  static MeshData ParseSnapshot(const std::string& text, const std::string& source);
  // Writes the snapshot of the filter's mesh, creating the car folder; false when refused or failed.
  static bool SaveModel(const platform::SceneObject& car, const platform::SceneObject& meshObject,
                        platform::MeshFilter& filter);
  // Deletes the car's snapshot folder with its contents. Only ever a folder directly inside the
  // persistent-data folder: never that folder itself, never a file (the profile lives there).
  static bool DeleteStoredModel(const platform::SceneObject& car);

 private:
  static std::optional<std::string> SnapshotPath(const platform::SceneObject& car,
                                                 const platform::SceneObject& meshObject);
};

}  // namespace vehicle
