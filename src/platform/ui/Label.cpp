#include "platform/ui/Label.h"

namespace cw {

void Label::Reflect(TypeBuilder<Label>& t) {
  t.Field("text", &Label::text)
      .Field("color", &Label::color)
      .Field("fontSize", &Label::fontSize)
      .Field("alignment", &Label::alignment);
  ReflectLayout(t);
}

}  // namespace cw
