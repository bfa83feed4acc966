/*
 * Update flips `visible` on the key and passes it to the camera each frame; OnDisable switches the
 * view off but leaves `visible` as it was, so enabling again restores it.
 */
#include "effects/CaptureNormals.h"

#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace cw {

void CaptureNormals::Reflect(TypeBuilder<CaptureNormals>& t) {
  t.Field("mat", &CaptureNormals::mat)
      .Field("visible", &CaptureNormals::visible)
      .Field("toggleKey", &CaptureNormals::toggleKey);
}

void CaptureNormals::Update() {
  if (!toggleKey.empty() && gameObject()->engine()->input().GetKeyDown(toggleKey))
    visible = !visible;
  Show(visible);
}

void CaptureNormals::OnDisable() {
  Show(false);
}

void CaptureNormals::Show(bool on) {
  auto* camera = GetComponent<Camera>();
  if (!camera) {
    // Show(false) runs every frame while hidden, so a missing camera is reported only when the
    // view is wanted.
    if (on) ReportMissing(*this, "Camera", LogLevel::Warning);
    return;
  }
  if (on && mat.empty()) mat = {"material/normals"};
  camera->showNormals = on;
}

}  // namespace cw
