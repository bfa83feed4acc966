#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"
#include "state/MessageNames.h"

namespace cw::test_support {

// Stands where a receiver of the race's messages would be (the ad object, a car) and notes the
// game-clock time of each "ShowBanner" and "DisableControls" it is sent.
class MessageProbe : public Component {
 public:
  std::vector<double> banners;
  std::vector<double> disables;

  void ShowBanner() { banners.push_back(gameObject()->engine()->time()); }
  void DisableControls() { disables.push_back(gameObject()->engine()->time()); }

  static void Reflect(TypeBuilder<MessageProbe>& t) {
    t.Message(msg::ShowBanner, &MessageProbe::ShowBanner)
        .Message(msg::DisableControls, &MessageProbe::DisableControls);
  }
  static void Register() {
    if (!TypeRegistry::Find("MessageProbe")) TypeRegistry::Add<MessageProbe>("MessageProbe");
  }
};

}  // namespace cw::test_support
