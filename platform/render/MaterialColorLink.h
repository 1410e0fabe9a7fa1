#pragma once
// Keeps one material of this object's renderer in the colour of a material of another renderer:
// parts of a car that wear its paint (a roof, a bonnet) follow whatever paints the body. With
// `whenNamed` set, the colour is copied only while the source material has that name, and the
// target wears `unlitColor` otherwise: one lamp of a signal head lights while the signal shows it.
#include <string>

#include "platform/content/Fields.h"
#include "platform/render/Renderers.h"

namespace platform {

class MaterialColorLink : public Component {
 public:
  ENGINE_TYPE(MaterialColorLink)
  Handle<MeshRenderer> source;
  int sourceMaterial = 0;
  int targetMaterial = 0;
  std::string whenNamed;
  Color unlitColor = Color::black();
  static void Describe(content::Fields<MaterialColorLink>& f) {
    f.Add("source", &MaterialColorLink::source)
        .Add("sourceMaterial", &MaterialColorLink::sourceMaterial)
        .Add("targetMaterial", &MaterialColorLink::targetMaterial)
        .Add("whenNamed", &MaterialColorLink::whenNamed)
        .Add("unlitColor", &MaterialColorLink::unlitColor);
  }
  void OnEnable() override { Apply(); }
  void OnPostUpdate() override { Apply(); }
  // Copies the colour now (nothing without a source or with a material index past either list).
  void Apply();

 private:
  Handle<MeshRenderer> target_;  // this object's renderer, found once
};

}  // namespace platform
