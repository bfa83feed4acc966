#pragma once

#include "platform/Asset.h"
#include "platform/components/Collider.h"

namespace cw {

// The exact shape of a mesh (track surfaces, walls); empty means the object's MeshRenderer
// mesh, which the physics backend looks up.
class MeshCollider : public Collider {
 public:
  Asset mesh;

  static void Reflect(TypeBuilder<MeshCollider>& t);
};

}  // namespace cw
