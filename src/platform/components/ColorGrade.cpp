/*
 * Registers the picture's grading settings by name; they carry no change hook, so a write only
 * stores the value.
 */
#include "platform/components/ColorGrade.h"

namespace cw {

void ColorGrade::Reflect(TypeBuilder<ColorGrade>& t) {
  t.Field("bloom", &ColorGrade::bloom)
      .Field("threshold", &ColorGrade::threshold)
      .Field("contrast", &ColorGrade::contrast)
      .Field("saturation", &ColorGrade::saturation)
      .Field("tint", &ColorGrade::tint)
      .Field("vignette", &ColorGrade::vignette);
}

}  // namespace cw
