#pragma once
// What an object draws, kept as data: the mesh filter holds its mesh, a renderer its materials
// (a colour and a texture name each). Swapping a material is assigning another one.
#include <memory>
#include <string>
#include <vector>

#include "platform/content/Fields.h"
#include "platform/math/Color.h"
#include "platform/render/Mesh.h"

namespace platform {

struct Material {
  std::string name;
  Color color = Color::white();
  std::string mainTexture;  // texture name; empty: none
  static void Describe(content::Fields<Material>& f) {
    f.Add("name", &Material::name).Add("color", &Material::color).Add("mainTexture", &Material::mainTexture);
  }
};

class MeshFilter : public Component {
 public:
  ENGINE_TYPE(MeshFilter)
  // Authored as an inline mesh object or the name of a MeshAsset.
  static void Describe(content::Fields<MeshFilter>& f);

  // The object's own mesh: a mesh shared with an asset or another filter is copied first, so
  // changes stay on this object. Nullptr when there is none.
  Mesh* mesh();
  void set_mesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
  // The mesh as assigned, possibly shared.
  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  bool hasMesh() const { return mesh_ != nullptr; }

 private:
  std::shared_ptr<Mesh> mesh_;
};

// Base of everything that draws.
class Renderer : public Component {
 public:
  std::vector<Material> materials;
  // The first material (one is added when there is none).
  Material& material();
  void set_material(const Material& material);
  int materialCount() const { return static_cast<int>(materials.size()); }
};

// Draws the mesh of the mesh filter on the same object.
class MeshRenderer : public Renderer {
 public:
  ENGINE_TYPE(MeshRenderer)
  static void Describe(content::Fields<MeshRenderer>& f) { f.Add("materials", &MeshRenderer::materials); }
};

}  // namespace platform
