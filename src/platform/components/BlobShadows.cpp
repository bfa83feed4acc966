/*
 * Registers the shadow settings under the names used to reach them from outside code.
 */
#include "platform/components/BlobShadows.h"

namespace cw {

void BlobShadows::Reflect(TypeBuilder<BlobShadows>& t) {
  t.Field("tags", &BlobShadows::tags)
      .Field("size", &BlobShadows::size)
      .Field("height", &BlobShadows::height)
      .Field("opacity", &BlobShadows::opacity);
}

}  // namespace cw
