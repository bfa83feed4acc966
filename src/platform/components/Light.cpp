#include "platform/components/Light.h"

namespace cw {

template <>
const std::vector<std::string>& EnumNames<LightType>::Get() {
  static const std::vector<std::string> names = {"Directional", "Point"};
  return names;
}

void Light::Reflect(TypeBuilder<Light>& t) {
  // A scene file's component entry already uses "type" for the class name, so files name the
  // light's kind "lightType"; the driver and code may use either.
  t.Field("type", &Light::type)
      .Field("lightType", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range);
}

}  // namespace cw
