#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Button;
class GameObject;
class Label;

// One button of a car's upgrade menu, for one rating: the speed rating (isSpeed, the car's
// top speed on the track, +5 an upgrade) or the engine-speed rating (isRPM, +10). Three
// upgrades each, at 750, 950 and 1150 credits; then "Maxed". Rating, price and level are
// stored after every sale and read back when the button is created.
class UpgradeCar : public Component {
 public:
  static constexpr int kFirstPrice = 750;
  static constexpr int kPriceStep = 200;
  static constexpr int kLevels = 3;
  static constexpr float kSpeedStep = 5.0f;
  static constexpr float kRPMStep = 10.0f;

  std::int32_t TotalCredits = 0;
  GameObject* creditManager = nullptr;
  std::int32_t UpgradePrice = 0;
  Label* Pricelabel = nullptr;
  std::string CarName;
  float DefaultRPM = 0.0f;
  float DefaultSpeed = 0.0f;
  bool Maxed = false;
  Button* myButton = nullptr;
  Asset BuySound;
  Label* RPM_Label = nullptr;
  Label* SpeedLabel = nullptr;
  bool isRPM = false;
  bool isSpeed = false;
  std::int32_t upgradeCounter = 0;
  // A tap the wallet cannot pay for plays DenySound and shows Prompt (an object with a Label)
  // saying how many coins are missing; the menu's next opening or a sale puts it away.
  Asset DenySound;
  GameObject* Prompt = nullptr;

  void OnEnable() override;
  void Awake() override;
  void OnClick();

  // A rating as the menu writes it: the shortest decimal (180, 182.5).
  static std::string Shortest(float value);

  static void Reflect(TypeBuilder<UpgradeCar>& t);

 private:
  struct Keys {
    std::string rating, price, counter;
  };
  Keys KeysNow() const;
  float& Rating() { return isSpeed ? DefaultSpeed : DefaultRPM; }
  Label* RatingLabel() const { return isSpeed ? SpeedLabel : RPM_Label; }
  void ShowRating();
  void ShowPrice(const std::string& text);
  void MaxedCheck();
  // Whether the car is owned; a car only looked at is sold nothing (with a log line).
  static int StoredLevel(const std::string& key);
  bool CarOwned() const;
  void TellShortfall();
  void HidePrompt();
  bool created_ = false;
};

}  // namespace cw
