#include "platform/ui/Image.h"

namespace cw {

void Image::Reflect(TypeBuilder<Image>& t) {
  t.Field("texture", &Image::texture).Field("color", &Image::color);
  ReflectLayout(t);
}

}  // namespace cw
