/*
 * Puts the picture chosen by a process-wide index on the Image beside it each time the object is
 * enabled.
 */
#include "career/EnemyPicLoader.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace cw {

void EnemyPicLoader::Reflect(TypeBuilder<EnemyPicLoader>& t) {
  t.Requires<Image>();
  t.Field("Textures", &EnemyPicLoader::Textures);
}

void EnemyPicLoader::OnEnable() {
  Image* image = GetComponent<Image>();
  if (!image) return;
  std::int32_t index = EnemyIndex;
  // The sign is tested before the cast, which would turn -1 into a huge number. A bad index leaves
  // the current texture in place.
  if (index < 0 || static_cast<std::size_t>(index) >= Textures.size()) {
    ReportMissing(*this, "picture " + std::to_string(index) + " in Textures");
    return;
  }
  image->texture = Textures[static_cast<std::size_t>(index)];
}

}  // namespace cw
