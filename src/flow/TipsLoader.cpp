#include "flow/TipsLoader.h"

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/Engine.h"
#include "platform/ui/Label.h"

namespace cw {

void TipsLoader::Reflect(TypeBuilder<TipsLoader>& t) {
  t.Requires<Label>();
  t.Field("Tips", &TipsLoader::Tips);
}

void TipsLoader::OnEnable() {
  // With no tips there is nothing to pick; the label keeps what it had rather than reading
  // past the end of the list.
  if (Tips.empty()) return;
  int index = Random::Range(0, static_cast<int>(Tips.size()));
  if (Label* label = GetComponent<Label>()) {
    label->text = Tips[static_cast<std::size_t>(index)];
  }
}

}  // namespace cw
