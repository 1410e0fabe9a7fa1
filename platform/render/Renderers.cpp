#include "platform/render/Renderers.h"

#include "platform/content/Content.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialColorLink.h"

namespace platform {

ENGINE_REGISTER(MeshFilter)
ENGINE_REGISTER(MeshRenderer)
ENGINE_REGISTER(Light)
ENGINE_REGISTER(MaterialColorLink)

void MaterialColorLink::Apply() {
  const MeshRenderer* from = source.get();
  MeshRenderer* to = target_.get();
  if (to == nullptr) {
    to = FindComponent<MeshRenderer>();
    target_ = to;
  }
  if (from == nullptr || to == nullptr || sourceMaterial < 0 || targetMaterial < 0) return;
  if (sourceMaterial >= from->materialCount() || targetMaterial >= to->materialCount()) return;
  const Material& shown = from->materials[static_cast<size_t>(sourceMaterial)];
  to->materials[static_cast<size_t>(targetMaterial)].color =
      whenNamed.empty() || shown.name == whenNamed ? shown.color : unlitColor;
}

void MeshFilter::Describe(content::Fields<MeshFilter>& f) {
  f.Custom("mesh", [](MeshFilter& self, const content::Json& json, content::LoadContext& ctx) {
    if (json.is_null()) {
      self.mesh_.reset();
    } else if (json.is_string()) {
      std::string error;
      auto* asset =
          dynamic_cast<MeshAsset*>(content::LoadAssetByName(json.get<std::string>(), typeid(MeshAsset), error));
      if (asset == nullptr) ctx.Fail(error.empty() ? "not a mesh asset" : error);
      self.mesh_ = asset->mesh;
    } else {
      self.mesh_ = std::make_shared<Mesh>();
      Mesh::Read(json, *self.mesh_, ctx);
    }
  });
}

Mesh* MeshFilter::mesh() {
  if (mesh_ == nullptr) return nullptr;
  if (mesh_.use_count() > 1) mesh_ = std::make_shared<Mesh>(*mesh_);
  return mesh_.get();
}

Material& Renderer::material() {
  if (materials.empty()) materials.emplace_back();
  return materials.front();
}

void Renderer::set_material(const Material& material) {
  if (materials.empty()) {
    materials.push_back(material);
  } else {
    materials.front() = material;
  }
}

}  // namespace platform
