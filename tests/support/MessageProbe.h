#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "state/MessageNames.h"

namespace cw::test_support {

// Stands where a receiver of the game's messages would be (the ad object, a car, the wallet) and
// notes the game-clock time of each "ShowBanner" and "DisableControls" it is sent, and the frame
// of each "AddReward".
class MessageProbe : public Component {
 public:
  std::vector<double> banners;
  std::vector<double> disables;
  std::vector<std::uint64_t> rewards;

  void ShowBanner() { banners.push_back(gameObject()->engine()->time()); }
  void DisableControls() { disables.push_back(gameObject()->engine()->time()); }
  void AddReward() { rewards.push_back(gameObject()->engine()->frameCount()); }

  static void Reflect(TypeBuilder<MessageProbe>& t) {
    t.Message(msg::ShowBanner, &MessageProbe::ShowBanner)
        .Message(msg::DisableControls, &MessageProbe::DisableControls)
        .Message(msg::AddReward, &MessageProbe::AddReward);
  }
  static void Register() {
    if (!TypeRegistry::Find("MessageProbe")) TypeRegistry::Add<MessageProbe>("MessageProbe");
  }
};

}  // namespace cw::test_support
