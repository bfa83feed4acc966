#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Label;

// A label with the selected car's name (isPlayer), or with a rival car drawn at random; it
// also hands the chosen car index on to the track.
class GetCarName : public Component {
 public:
  std::int32_t SelectedIndex = 0;
  std::vector<std::string> CarNames;
  Label* CarLabel = nullptr;
  std::vector<std::string> EnemyCarNames;
  bool isPlayer = false;

  void OnEnable() override;

  static void Reflect(TypeBuilder<GetCarName>& t);

 private:
  void ShowPlayer();
  void ShowRival();
  void Show(int index);
};

}  // namespace cw
