#pragma once

#include "platform/base/Asset.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

// A view into the 3D world. Cameras draw in order of depth (lowest first); the one whose
// object is tagged "MainCamera" is the main camera.
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  float depth = 0.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  Color clearColor = {0.19f, 0.30f, 0.47f, 1.0f};
  // The part of the screen drawn into, as fractions of it: x, y, width, height.
  Rect viewport = {0.0f, 0.0f, 1.0f, 1.0f};
  // Empty: the camera draws onto the screen. A "rendertexture/<name>?size=N" asset: it draws
  // into that picture instead, before the screen's cameras each frame, and an Image (or a
  // material) naming the same texture shows it. The viewport is then a part of the picture.
  Asset targetTexture;
  // Shows each surface's normal as a colour instead of its lit look, for checking meshes.
  bool showNormals = false;

  // The first enabled camera on an active object tagged "MainCamera", or nullptr.
  static Camera* main();
  bool rendersToTexture() const { return !targetTexture.empty(); }
  // Width over height of what the camera draws into: its part of the screen, or of its
  // target texture.
  float Aspect(int screenWidth, int screenHeight) const;

  static void Reflect(TypeBuilder<Camera>& t);
};

}  // namespace cw
