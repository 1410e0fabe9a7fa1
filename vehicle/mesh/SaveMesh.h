#pragma once
// Developer tools bound to scene buttons: SaveMesh writes the meshes under `model` to
// <persistent data>/<own object's name>.qorex; OpenMesh rebuilds a model, mirrored in x, from
// <persistent data>/model.qorex.
//
// A .qorex file is UTF-8 text without line breaks: mesh records joined by "mo|", each six fields
// joined by "m|": vertices ("v|"), normals ("n|"), triangles, sub-mesh 0 indices, the sub-mesh 0
// topology name and the material colour "r g b a".
#include <string>

#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/render/Mesh.h"

namespace vehicle {

class SaveMesh : public platform::Component {
 public:
  ENGINE_TYPE(SaveMesh)
  platform::Handle<platform::SceneObject> model;
  static void Describe(platform::content::Fields<SaveMesh>& f) { f.Add("model", &SaveMesh::model); }

  void OnClickSave();
  // The file text of a model: one record per mesh renderer with a mesh filter on the same object.
  static std::string ModelToStr(const platform::SceneObject& model);
  static std::string MeshToStr(const platform::Mesh& mesh, const platform::Color& color);
};

class OpenMesh : public platform::Component {
 public:
  ENGINE_TYPE(OpenMesh)
  platform::Handle<platform::SceneObject> model;
  static void Describe(platform::content::Fields<OpenMesh>& f) { f.Add("model", &OpenMesh::model); }

  void OnClickOpen();
  // A new root object with one child per record, mirrored in x. A record that is malformed in any
  // way (field count, a number, a component count, an index) becomes an empty mesh with a clear
  // colour, with a warning. A text of more than kMaxRecords records gives none (an error logged).
  static platform::SceneObject* StrToModel(const std::string& text);
  // Far beyond any model (a car has tens of meshes).
  static constexpr size_t kMaxRecords = 10000;
};

}  // namespace vehicle
