/*
 * Enters the built-in component classes in TypeRegistry, each under a string equal to its class
 * name. The whole list runs inside the initializer of a function-local static, so the first call
 * to RegisterEngineComponents() does the work and later calls fall through. Nothing here runs at
 * program start, so code that relies on these entries has to make that call first.
 */
#include "platform/core/EngineComponents.h"

#include "platform/components/Animation.h"
#include "platform/components/Animator.h"
#include "platform/components/AudioListener.h"
#include "platform/components/AudioSource.h"
#include "platform/components/BlobShadows.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/components/CapsuleCollider.h"
#include "platform/components/ColorGrade.h"
#include "platform/components/LensFlares.h"
#include "platform/components/Light.h"
#include "platform/components/MeshCollider.h"
#include "platform/components/MeshRenderer.h"
#include "platform/components/NavMeshAgent.h"
#include "platform/components/PlanarReflection.h"
#include "platform/components/Rigidbody.h"
#include "platform/components/SphereCollider.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/FloatingText.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyBinding.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/Toggle.h"

namespace cw {

void RegisterEngineComponents() {
  // C++ runs this initializer once even when several threads arrive together; the others wait
  // until the list is complete. Should an Add throw, the static counts as uninitialized, and the
  // next call starts again from the first entry.
  static const bool registered = [] {
    // The string is independent of the C++ type: renaming a class leaves its registered name
    // unchanged until the literal is edited too.
    TypeRegistry::Add<Label>("Label");
    TypeRegistry::Add<Sprite>("Sprite");
    TypeRegistry::Add<Button>("Button");
    TypeRegistry::Add<Toggle>("Toggle");
    TypeRegistry::Add<Slider>("Slider");
    TypeRegistry::Add<Image>("Image");
    TypeRegistry::Add<TextInput>("TextInput");
    TypeRegistry::Add<FloatingText>("FloatingText");
    TypeRegistry::Add<TextMesh>("TextMesh");

    TypeRegistry::Add<KeyBinding>("KeyBinding");

    TypeRegistry::Add<Camera>("Camera");
    TypeRegistry::Add<AudioListener>("AudioListener");
    TypeRegistry::Add<Light>("Light");
    TypeRegistry::Add<BlobShadows>("BlobShadows");
    TypeRegistry::Add<LensFlares>("LensFlares");
    TypeRegistry::Add<PlanarReflection>("PlanarReflection");
    TypeRegistry::Add<ColorGrade>("ColorGrade");
    TypeRegistry::Add<MeshRenderer>("MeshRenderer");
    TypeRegistry::Add<AudioSource>("AudioSource");
    TypeRegistry::Add<Rigidbody>("Rigidbody");
    TypeRegistry::Add<BoxCollider>("BoxCollider");
    TypeRegistry::Add<SphereCollider>("SphereCollider");
    TypeRegistry::Add<CapsuleCollider>("CapsuleCollider");
    TypeRegistry::Add<MeshCollider>("MeshCollider");
    TypeRegistry::Add<NavMeshAgent>("NavMeshAgent");
    TypeRegistry::Add<Animation>("Animation");
    TypeRegistry::Add<Animator>("Animator");
    return true;
  }();
  (void)registered;
}

}  // namespace cw
