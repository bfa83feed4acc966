/*
 * Sets the cubemap as the material's "_Cube" texture on every enable, and does nothing if there is
 * no MeshRenderer.
 */
#include "effects/ChangeCubemap.h"

#include "platform/components/MeshRenderer.h"
#include "platform/core/GameObject.h"

namespace cw {

void ChangeCubemap::Reflect(TypeBuilder<ChangeCubemap>& t) {
  t.Requires<MeshRenderer>();
  t.Field("cubemap", &ChangeCubemap::cubemap);
}

void ChangeCubemap::OnEnable() {
  auto* renderer = GetComponent<MeshRenderer>();
  if (!renderer) return;
  renderer->SetTexture("_Cube", cubemap);
}

}  // namespace cw
