#pragma once
// Lights as data. A window's renderer lights the scene with the first active directional light
// (the sun; a default one from above when there is none) and an ambient term.
#include "platform/content/Fields.h"
#include "platform/math/Color.h"

namespace platform {

class Light : public Component {
 public:
  ENGINE_TYPE(Light)
  enum class Type { Spot = 0, Directional = 1, Point = 2 };
  Type type = Type::Directional;
  Color color = Color::white();
  float intensity = 1;
  // Light from everywhere, added to every lit surface (directional lights only).
  Color ambient{0.38f, 0.4f, 0.45f, 1};
  static void Describe(content::Fields<Light>& f) {
    f.Add("type", &Light::type).Add("color", &Light::color).Add("intensity", &Light::intensity).Add("ambient", &Light::ambient);
  }
};

}  // namespace platform
