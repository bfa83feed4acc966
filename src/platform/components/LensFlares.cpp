/*
 * Registers the flare settings by name; they carry no change hook, so a write only stores the new
 * value.
 */
#include "platform/components/LensFlares.h"

namespace cw {

void LensFlares::Reflect(TypeBuilder<LensFlares>& t) {
  t.Field("color", &LensFlares::color)
      .Field("brightness", &LensFlares::brightness)
      .Field("size", &LensFlares::size)
      .Field("fadeDistance", &LensFlares::fadeDistance)
      .Field("sun", &LensFlares::sun)
      .Field("maxFlares", &LensFlares::maxFlares);
}

}  // namespace cw
