/*
 * Registers the camera's fields, finds the main camera through its tag and works out the shape of
 * the area a camera draws into.
 */
#include "platform/components/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderTexture.h"

namespace cw {

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("depth", &Camera::depth)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("clearColor", &Camera::clearColor)
      .Field("viewport", &Camera::viewport)
      .Field("targetTexture", &Camera::targetTexture)
      .Field("showNormals", &Camera::showNormals);
}

// Searches anew on each call, so a change of tag or enabled state shows at once; callers must
// expect nullptr.
Camera* Camera::main() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  for (GameObject* o : engine->FindAllWithTag("MainCamera"))
    for (Camera* c : o->GetComponents<Camera>())
      if (c->enabled()) return c;
  return nullptr;
}

float Camera::Aspect(int screenWidth, int screenHeight) const {
  // The texture's own size replaces the screen's, so the arguments do not matter for such a
  // camera.
  if (rendersToTexture()) {
    RenderTextureSpec target = RenderTextureSpec::Parse(targetTexture.id);
    screenWidth = target.width;
    screenHeight = target.height;
  }
  // A 1920x1080 screen with a viewport 0.5 wide and 1 high gives 960 / 1080, about 0.89.
  float w = static_cast<float>(screenWidth) * viewport.width;
  float h = static_cast<float>(screenHeight) * viewport.height;
  // A zero-height view (a minimised window) would divide by zero; square is harmless.
  return h > 0.0f ? w / h : 1.0f;
}

}  // namespace cw
