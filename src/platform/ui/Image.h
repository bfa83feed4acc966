#pragma once

#include "platform/base/Asset.h"
#include "platform/ui/Widget.h"

namespace cw {

// A whole texture stretched over its rectangle.
class Image : public Widget {
 public:
  Asset texture;
  Color color = Color::White();

  // Its texture (white when it has none), tinted by its colour and a Button on its object.
  void Describe(DrawList& out, const DrawContext& context) const override;
  bool ShowsPicture() const override { return true; }

  static void Reflect(TypeBuilder<Image>& t);
};

}  // namespace cw
