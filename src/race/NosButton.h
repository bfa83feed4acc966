#pragma once

#include "platform/base/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class Sprite;

// The nitro button: a toggle that switches the player's car between boosting and not, and
// drains the nitro bar while it is on. The bar's fill is the reserve itself.
class NosButton : public Component {
 public:
  bool isBoosting = false;
  GameObject* PlayerCar = nullptr;
  Sprite* fillBar = nullptr;
  bool isAvailable = false;
  float boostAmount = 0.0f;
  Asset boostSound;
  Asset boostSoundNA;

  // Above this fill there is enough for nitro; below it a running boost ends.
  static constexpr float kThreshold = 0.11f;
  // A full bar lasts 4 seconds of nitro.
  static constexpr float kDrainPerSecond = 0.25f;

  void Start() override;
  void Update() override;
  void OnClick();

  static void Reflect(TypeBuilder<NosButton>& t);

 private:
  bool AutopilotWantsNitro() const;
};

}  // namespace cw
