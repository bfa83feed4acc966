#pragma once

#include <string>

#include "platform/base/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// A look at the surfaces' normals through its camera, for checking meshes: while `visible` is
// on (its key or the driver switches it) the camera shows each surface's normal as a colour
// instead of its lit look.
class CaptureNormals : public Component {
 public:
  Asset mat;  // the normals view, named the first time it is shown
  bool visible = false;
  std::string toggleKey = "F4";

  void Update() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<CaptureNormals>& t);

 private:
  void Show(bool on);
};

}  // namespace cw
