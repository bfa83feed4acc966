#pragma once

#include "platform/Asset.h"
#include "platform/ui/Widget.h"

namespace cw {

// A whole texture stretched over its rectangle.
class Image : public Widget {
 public:
  Asset texture;
  Color color = Color::White();

  static void Reflect(TypeBuilder<Image>& t);
};

}  // namespace cw
