/*
 * Sells upgrades of one car rating and keeps rating, price and level in the store. Awake loads the
 * three values or writes the starting ones, and a click reads the balance again, sells if it can,
 * and stores the new state. Two flags choose the rating, and the keys, the field and the label
 * follow the same choice. A level of kLevels ends the sales, whatever the stored price says.
 */
#include "garage/UpgradeCar.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/Log.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "state/CreditManager.h"
#include "state/MessageNames.h"
#include "state/ProgressKeys.h"
#include "state/Wallet.h"

namespace cw {

namespace {
constexpr const char* kMaxed = "Maxed";
}

void UpgradeCar::Reflect(TypeBuilder<UpgradeCar>& t) {
  t.Field("TotalCredits", &UpgradeCar::TotalCredits)
      .Field("creditManager", &UpgradeCar::creditManager)
      .Field("UpgradePrice", &UpgradeCar::UpgradePrice)
      .Field("Pricelabel", &UpgradeCar::Pricelabel)
      .Field("CarName", &UpgradeCar::CarName)
      .Field("DefaultRPM", &UpgradeCar::DefaultRPM)
      .Field("DefaultSpeed", &UpgradeCar::DefaultSpeed)
      .Field("Maxed", &UpgradeCar::Maxed)
      .Field("myButton", &UpgradeCar::myButton)
      .Field("BuySound", &UpgradeCar::BuySound)
      .Field("RPM_Label", &UpgradeCar::RPM_Label)
      .Field("SpeedLabel", &UpgradeCar::SpeedLabel)
      .Field("isRPM", &UpgradeCar::isRPM)
      .Field("isSpeed", &UpgradeCar::isSpeed)
      .Field("upgradeCounter", &UpgradeCar::upgradeCounter)
      .Field("DenySound", &UpgradeCar::DenySound)
      .Field("Prompt", &UpgradeCar::Prompt)
      .Message(msg::OnClick, &UpgradeCar::OnClick);
}

// Tries 0 to 6 decimals and stops at the first text that reads back as the same float: 182.5 fails
// as "182" and passes as "182.5". If none matches, the six-decimal text stands. The buffer just
// holds the longest float: sign, 39 digits, point, 6 decimals and terminator make 48.
std::string UpgradeCar::Shortest(float value) {
  char buffer[48];
  for (int decimals = 0; decimals <= 6; ++decimals) {
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
    float back = 0.0f;
    if (std::sscanf(buffer, "%f", &back) == 1 && back == value) break;
  }
  return buffer;
}

// Speed wins if both flags are set, as it does in Rating and RatingLabel, so the three must keep
// the same order. With neither flag set this would give the RPM keys, which is why callers check
// the flags first.
UpgradeCar::Keys UpgradeCar::KeysNow() const {
  if (isSpeed)
    return {ProgressKeys::Speed(CarName), ProgressKeys::SpeedPrice(CarName),
            ProgressKeys::SpeedCounter(CarName)};
  return {ProgressKeys::RPM(CarName), ProgressKeys::RPMPrice(CarName),
          ProgressKeys::RPMCounter(CarName)};
}

void UpgradeCar::ShowRating() {
  if (Label* label = RatingLabel()) label->text = Shortest(Rating());
}

void UpgradeCar::ShowPrice(const std::string& text) {
  if (Pricelabel) Pricelabel->text = text;
}

// The engine runs a component's activation after its creation; the maxed check needs the
// stored level either way, so it reads the store itself.
void UpgradeCar::OnEnable() {
  HidePrompt();
  // Before Awake has run, the check is left to Awake, which ends with it.
  if (created_) MaxedCheck();
}

void UpgradeCar::MaxedCheck() {
  if (!isSpeed && !isRPM) return;
  Keys keys = KeysNow();
  if (!Prefs::HasKey(keys.counter) || Prefs::GetInt(keys.counter) < kLevels) return;
  Maxed = true;
  ShowPrice(kMaxed);
  if (myButton) myButton->isEnabled = false;
}

void UpgradeCar::Awake() {
  created_ = true;
  if (!creditManager && gameObject()->engine())
    creditManager = gameObject()->engine()->Find("CreditManager");
  TotalCredits = Prefs::GetInt(ProgressKeys::Money);
  if (!isSpeed && !isRPM) return;
  Keys keys = KeysNow();
  // A first run stores the rating set in the scene; later runs take the stored one, so a changed
  // scene value does not reach a player who already has the key.
  if (Prefs::HasKey(keys.rating))
    Rating() = Prefs::GetFloat(keys.rating);
  else
    Prefs::SetFloat(keys.rating, Rating());
  ShowRating();
  if (Prefs::HasKey(keys.price)) {
    // A stored price the game never asks gives way to the one the stored level gives.
    const int level = std::clamp(Prefs::GetInt(keys.counter), 0, kLevels);
    UpgradePrice = Wallet::StoredPrice(keys.price, kFirstPrice, kPriceStep, kLevels,
                                       kFirstPrice + kPriceStep * level);
  } else {
    UpgradePrice = kFirstPrice;
    Prefs::SetInt(keys.price, UpgradePrice);
  }
  ShowPrice(std::to_string(UpgradePrice));
  if (Prefs::HasKey(keys.counter))
    upgradeCounter = StoredLevel(keys.counter);
  else
    Prefs::SetInt(keys.counter, upgradeCounter);
  // This comes last so that "Maxed" replaces the price just written to the label.
  MaxedCheck();
}

void UpgradeCar::OnClick() {
  if (!isSpeed && !isRPM) return;
  if (!CarOwned()) return;
  if (isSpeed) Log::Info("1stpass");
  // The balance is read again, since purchases elsewhere may have changed it after this button was
  // created.
  TotalCredits = Prefs::GetInt(ProgressKeys::Money);
  bool sells = TotalCredits >= UpgradePrice && !Maxed && upgradeCounter < kLevels &&
               Wallet::Chargeable("UpgradeCar " + KeysNow().price, UpgradePrice);
  if (sells) {
    if (isSpeed) Log::Info("2ndpass");
    Keys keys = KeysNow();
    // The old price is charged before it is raised below. With 1000 credits at level 0, the sale
    // leaves 250 credits, a price of 950 and level 1.
    Prefs::SetInt(ProgressKeys::Money, Wallet::Subtract(TotalCredits, UpgradePrice));
    if (auto* wallet = creditManager ? creditManager->GetComponent<CreditManager>() : nullptr)
      wallet->UpdateCredits();
    else
      ReportMissing(*this, "creditManager to refresh the wallet");
    Rating() += isSpeed ? kSpeedStep : kRPMStep;
    Prefs::SetFloat(keys.rating, Rating());
    ShowRating();
    UpgradePrice = Wallet::Add(UpgradePrice, kPriceStep);
    Prefs::SetInt(keys.price, UpgradePrice);
    ShowPrice(std::to_string(UpgradePrice));
    upgradeCounter = Wallet::Add(upgradeCounter, 1);
    Prefs::SetInt(keys.counter, upgradeCounter);
    if (auto* source = GetComponent<AudioSource>(); source && !BuySound.empty())
      source->PlayOneShot(BuySound);
  }
  // After the third sale the label briefly holds 1350, the next price in the series, and this
  // replaces it with "Maxed" within the same click.
  if (upgradeCounter >= kLevels) {
    Maxed = true;
    ShowPrice(kMaxed);
  }
  if (sells) HidePrompt();
  if (!sells && !Maxed && upgradeCounter < kLevels) TellShortfall();
}

// The game writes levels from none to the last; a level outside them (a damaged or edited
// store) would sell more upgrades than there are, so it is refused and held to the range.
int UpgradeCar::StoredLevel(const std::string& key) {
  int stored = Prefs::GetInt(key);
  // A stored 7 becomes 3 and a stored -1 becomes 0; the held value is written back, so the error
  // is not logged again at the next start.
  int held = std::clamp(stored, 0, kLevels);
  if (held != stored) {
    Log::Error(key + " holds " + std::to_string(stored) +
               ", a level the game never writes; it is refused and " + std::to_string(held) +
               " stands");
    Prefs::SetInt(key, held);
  }
  return held;
}

bool UpgradeCar::CarOwned() const {
  if (Prefs::GetString(ProgressKeys::CarState(CarName)) == ProgressKeys::Unlocked) return true;
  Log::Info("UpgradeCar " + CarName + ": the car is not owned; no upgrade sold");
  return false;
}

// Only the balance can stand in the way here: a maxed rating says "Maxed" on its button.
void UpgradeCar::TellShortfall() {
  // The sound does not depend on the prompt, so a button without one still answers the tap.
  if (auto* source = GetComponent<AudioSource>(); source && !DenySound.empty())
    source->PlayOneShot(DenySound);
  if (!Prompt) return;
  // Widened before subtracting, so a large price less a negative balance cannot overflow. A price
  // of 950 with 700 credits asks for 250 more.
  const long long missing = static_cast<long long>(UpgradePrice) - TotalCredits;
  if (auto* label = Prompt->GetComponent<Label>())
    label->text = "You need " + std::to_string(missing) + " more coins for this upgrade";
  Prompt->SetActive(true);
}

void UpgradeCar::HidePrompt() {
  if (Prompt) Prompt->SetActive(false);
}

}  // namespace cw
