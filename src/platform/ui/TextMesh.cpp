/*
 * Names the text, color and size fields for the type registry.
 */
#include "platform/ui/TextMesh.h"

namespace cw {

void TextMesh::Reflect(TypeBuilder<TextMesh>& t) {
  t.Field("text", &TextMesh::text).Field("color", &TextMesh::color).Field("size", &TextMesh::size);
}

}  // namespace cw
