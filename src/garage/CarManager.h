#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// The garage's roster: the showroom models and the spec panels by roster index. It shows one
// car at a time; showing a car's panel is what selects it when it is owned (CarLockedNew).
// "fwd" and "Back" page to the next and the previous car, round the roster.
class CarManager : public Component {
 public:
  std::vector<GameObject*> CarInUse;
  std::int32_t CarToSelect = 0;
  std::vector<GameObject*> CarSpecs;

  void Awake() override;
  void OnEnable() override;
  void SelectIt(int myIndex);
  void fwd() { SelectIt(Wrap(shown_ + 1)); }
  void Back() { SelectIt(Wrap(shown_ - 1)); }
  int shown() const { return shown_; }

  // Shows the car stored in "SelectedIndex" from these lists; an index the lists have no car
  // for is reported and car 0 shown, the stored value left alone. Returns the index shown.
  static int ShowStored(const std::vector<GameObject*>& models,
                        const std::vector<GameObject*>& specs, const char* who);
  static void Show(const std::vector<GameObject*>& models, const std::vector<GameObject*>& specs,
                   int index);

  static void Reflect(TypeBuilder<CarManager>& t);

 private:
  int Wrap(int index) const;
  int shown_ = 0;
};

}  // namespace cw
