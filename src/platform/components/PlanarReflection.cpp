/*
 * Binds the mirror's settings to field names through the TypeBuilder; this is the only behaviour
 * the component defines.
 */
#include "platform/components/PlanarReflection.h"

namespace cw {

void PlanarReflection::Reflect(TypeBuilder<PlanarReflection>& t) {
  t.Field("receivers", &PlanarReflection::receivers)
      .Field("height", &PlanarReflection::height)
      .Field("reflectivity", &PlanarReflection::reflectivity)
      .Field("resolution", &PlanarReflection::resolution);
}

}  // namespace cw
