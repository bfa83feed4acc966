#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class Label;

// The wallet bar of the menu: the stored credits and experience on two labels. Nothing here
// owns the balance; every refresh reads "Money" and "XP" from the store again, so the bar
// follows whatever a purchase or a reward wrote. Other components find it by the name of its
// object, "CreditManager".
class CreditManager : public Component {
 public:
  static constexpr int kReward = 20;  // credits per watched reward video

  std::int32_t TotalCredit = 0;
  Label* MoneyLabel = nullptr;
  std::int32_t TotalXP = 0;
  Label* XP = nullptr;
  GameObject* AdReward = nullptr;  // the notice shown once a reward has paid out

  void Awake() override { UpdateCredits(); }
  // Called by purchase code right after it has written a new "Money".
  void UpdateCredits();
  // The message "AddReward": pays one reward video into "Money".
  void AddReward();

  static void Reflect(TypeBuilder<CreditManager>& t);
};

}  // namespace cw
