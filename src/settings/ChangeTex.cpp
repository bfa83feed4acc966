/*
 * Swaps one picture between two textures as controller messages arrive; both handlers go through
 * Show, which checks the index.
 */
#include "settings/ChangeTex.h"
#include "platform/core/GameObject.h"

#include <string>

#include "platform/components/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "state/MessageNames.h"

namespace cw {

void ChangeTex::Reflect(TypeBuilder<ChangeTex>& t) {
  t.Field("textures", &ChangeTex::textures)
      .Message(msg::OnMoga, &ChangeTex::OnMoga)
      .Message(msg::OffMoga, &ChangeTex::OffMoga);
}

void ChangeTex::OnMoga() {
  Show(1);
}

void ChangeTex::OffMoga() {
  Show(0);
}

void ChangeTex::Show(std::size_t index) {
  // With a single texture, OnMoga asks for index 1; 1 >= 1 holds, so the old picture stays.
  if (index >= textures.size()) {
    ReportMissing(*this, "textures[" + std::to_string(index) + "]");
    return;
  }
  if (auto* renderer = GetComponent<MeshRenderer>())
    renderer->SetTexture("_MainTex", textures[index]);
  if (auto* image = GetComponent<Image>()) image->texture = textures[index];
}

}  // namespace cw
