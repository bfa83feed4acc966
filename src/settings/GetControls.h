#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class VehicleController;

// On the race's controls: each time its object is activated the player's car steers as the
// stored scheme says, tilt on only for "Tilt" (missing or any other word: off), with the
// stored sensitivity as its steering gain. It never writes the store. With no mySettings set
// in the scene it takes the vehicle controller of the object tagged "Player".
class GetControls : public Component {
 public:
  VehicleController* mySettings = nullptr;

  void OnEnable() override;

  static void Reflect(TypeBuilder<GetControls>& t);

 private:
  VehicleController* Car() const;
};

}  // namespace cw
