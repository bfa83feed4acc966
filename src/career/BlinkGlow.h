#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// A rival on the ladder map. The first rival of a group lights up when the mission counter
// reaches the group; a beaten rival hands the light to the next one ("StartBlink") and stops
// blinking; a beaten boss sets the counter to the group it opens.
class BlinkGlow : public Component {
 public:
  std::string EnemyName;  // also the key of the rival's win record
  GameObject* NextEnemy = nullptr;
  bool isAvailable = false;  // the rival to beat
  bool isBoss = false;
  GameObject* EnemyObj = nullptr;  // the rival's figure on the map
  std::int32_t NextMissionID = 1;
  std::int32_t MyMissionIndex = 0;
  bool isFirst = false;

  static constexpr float kBlinkDelay = 0.5f;
  static constexpr const char* kAvailableTag = "Available";

  void OnEnable() override;

  Routine CheckAvailable();
  Routine StartBlink();
  Routine StopBlink();

  static void Reflect(TypeBuilder<BlinkGlow>& t);

 private:
  bool Beaten() const;
  void SetButton(bool enabled);
  void MarkFigure();
  void Blink();
};

}  // namespace cw
