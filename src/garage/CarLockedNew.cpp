/*
 * Runs one car of the current garage: its lock, its price, its paint and its four families of
 * parts. Awake reads the lock and seeds the part keys; each activation then either opens the buy
 * panel or makes the car the selection and dresses it from the store. Browse previews a part and
 * keeps it as fitted only when it is owned, while BuyPart pays for it first. Prefs holds what is
 * owned, fitted and painted, so Restore and FitOnActivation can rebuild the look from there after
 * a preview.
 */
#include "garage/CarLockedNew.h"

#include <string>

#include "garage/LaunchCar.h"
#include "garage/PanelSlide.h"
#include "garage/Showcase.h"
#include "platform/base/Log.h"
#include "platform/components/Animation.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "state/CreditManager.h"
#include "state/GameManager.h"
#include "state/GetMoney.h"
#include "state/HandOver.h"
#include "state/MessageNames.h"
#include "state/Wallet.h"

namespace cw {

namespace {

// Rewritten as unlocked at every ReadLockState, whatever the store held.
constexpr const char* kAlwaysOwned = "SpeedBolt";
// The loops over families run on this list, so a new family has to be added here as well as to the
// switches below.
constexpr CarLockedNew::Family kFamilies[] = {CarLockedNew::Family::Kit, CarLockedNew::Family::Rim,
                                              CarLockedNew::Family::Tire,
                                              CarLockedNew::Family::Spoiler};

// Rims and tires have a free stock part 0 that shows when nothing else is fitted.
bool HasStockPart(CarLockedNew::Family family) {
  // Kits and spoilers have no such part: with nothing stored they show no model at all.
  return family == CarLockedNew::Family::Rim || family == CarLockedNew::Family::Tire;
}

}  // namespace

// EvaluateMods, ChangeColor and BuyOrSelect can be reached by message. Browse, BuyPart and
// ShowUpgradeMenu are not registered here, so a caller needs the component itself.
void CarLockedNew::Reflect(TypeBuilder<CarLockedNew>& t) {
  t.Field("CarName", &CarLockedNew::CarName)
      .Field("CarPrice", &CarLockedNew::CarPrice)
      .Field("locked", &CarLockedNew::locked)
      .Field("creditManager", &CarLockedNew::creditManager)
      .Field("BuyMenu", &CarLockedNew::BuyMenu)
      .Field("myCarIndex", &CarLockedNew::myCarIndex)
      .Field("myToggle", &CarLockedNew::myToggle)
      .Field("UpgradeMenu", &CarLockedNew::UpgradeMenu)
      .Field("Prompt", &CarLockedNew::Prompt)
      .Field("BodyKits", &CarLockedNew::BodyKits)
      .Field("KitBuyMenu", &CarLockedNew::KitBuyMenu)
      .Field("kitindex", &CarLockedNew::kitindex)
      .Field("Rims", &CarLockedNew::Rims)
      .Field("RimsBuyMenu", &CarLockedNew::RimsBuyMenu)
      .Field("rimindex", &CarLockedNew::rimindex)
      .Field("Tires", &CarLockedNew::Tires)
      .Field("TiresBuyMenu", &CarLockedNew::TiresBuyMenu)
      .Field("tireindex", &CarLockedNew::tireindex)
      .Field("Spoilers", &CarLockedNew::Spoilers)
      .Field("SpoilersBuyMenu", &CarLockedNew::SpoilersBuyMenu)
      .Field("spoilerindex", &CarLockedNew::spoilerindex)
      .Field("Body", &CarLockedNew::Body)
      .Field("Colors", &CarLockedNew::Colors)
      .Field("ColorIndex", &CarLockedNew::ColorIndex)
      .Field("Paintwork", &CarLockedNew::Paintwork)
      .Message(msg::EvaluateMods, &CarLockedNew::EvaluateMods)
      .Message(msg::ChangeColor, &CarLockedNew::ChangeColor)
      .Message(msg::BuyOrSelect, &CarLockedNew::BuyOrSelect);
}

// Returns the member list itself, not a copy. Spoiler leaves the switch for the last return, so
// each path returns a list.
std::vector<GameObject*>& CarLockedNew::Models(Family family) {
  switch (family) {
    case Family::Kit:
      return BodyKits;
    case Family::Rim:
      return Rims;
    case Family::Tire:
      return Tires;
    case Family::Spoiler:
      break;
  }
  return Spoilers;
}

// Shares its indices with Models: panel 2 sells part 2. The list may be shorter, so Browse and
// BuyPart check the index against it separately.
std::vector<GameObject*>& CarLockedNew::BuyPanels(Family family) {
  switch (family) {
    case Family::Kit:
      return KitBuyMenu;
    case Family::Rim:
      return RimsBuyMenu;
    case Family::Tire:
      return TiresBuyMenu;
    case Family::Spoiler:
      break;
  }
  return SpoilersBuyMenu;
}

// A reference, so that Browse can write the index straight into the family's own field.
std::int32_t& CarLockedNew::LastBrowsed(Family family) {
  switch (family) {
    case Family::Kit:
      return kitindex;
    case Family::Rim:
      return rimindex;
    case Family::Tire:
      return tireindex;
    case Family::Spoiler:
      break;
  }
  return spoilerindex;
}

// ---------------------------------------------------------------- creation and activation

void CarLockedNew::Awake() {
  // A manager wired in the scene is kept; the search by name is only for an empty field.
  if (!creditManager && gameObject()->engine())
    creditManager = gameObject()->engine()->Find("CreditManager");
  ReadLockState();
  for (Family family : kFamilies) SeedPartKeys(family);
}

// Turns the stored word into locked. A car with no stored word is written as locked, so its key
// exists from then on.
void CarLockedNew::ReadLockState() {
  std::string key = ProgressKeys::CarState(CarName);
  if (CarName == kAlwaysOwned) Prefs::SetString(key, ProgressKeys::Unlocked);
  std::string state = Prefs::GetString(key);
  if (state.empty()) {
    Prefs::SetString(key, ProgressKeys::Locked);
    locked = true;
  } else if (state == ProgressKeys::Locked) {
    locked = true;
  } else if (state == ProgressKeys::Unlocked) {
    locked = false;
  }
  // Any other word leaves the scene's value.
}

// Gives each part a key without undoing a purchase: only missing keys become locked. With three
// rims and an empty store, 0, 1 and 2 are first written as locked, then 0 is set to unlocked as
// the stock part. Running it again changes nothing.
void CarLockedNew::SeedPartKeys(Family family) {
  for (std::size_t n = 0; n < Models(family).size(); ++n) {
    std::string key = ProgressKeys::Part(CarName, family, static_cast<int>(n));
    if (!Prefs::HasKey(key)) Prefs::SetString(key, ProgressKeys::Locked);
  }
  if (HasStockPart(family))
    Prefs::SetString(ProgressKeys::Part(CarName, family, 0), ProgressKeys::PartUnlocked);
}

// A locked car only offers its buy panel and leaves the current selection alone; showing an owned
// car also selects it.
void CarLockedNew::OnEnable() {
  if (locked) {
    OpenBuyPanel(BuyMenu);
    return;
  }
  Select();
}

// Previews and buy panels are transient: a panel that is put away (another car shown, the
// scene left) closes them, and its next activation fits the stored parts again.
void CarLockedNew::OnDisable() {
  for (Family family : kFamilies) showcase::HideAll(BuyPanels(family));
}

// Does not check the lock itself, so callers must come here only with an owned car. The stored
// index, the hand-over index and the session's name are set together, then the paint and the parts
// are put back from the store.
void CarLockedNew::Select() {
  Prefs::SetInt(ProgressKeys::SelectedIndex, myCarIndex);
  HandOver::PlayerIndex = myCarIndex;
  LaunchCar::applied = true;  // a choice of this launch outlasts the stored one
  GameManager::CarName = CarName;
  if (myToggle) myToggle->SetValue(true);
  RepaintFromStore();
  for (Family family : kFamilies) FitOnActivation(family);
}

// Writes to index only when it returns true, so the caller's default survives a failure. No stored
// choice is normal and stays silent; a stored 5 for a car with three parts is logged and refused.
bool CarLockedNew::StoredFit(Family family, int* index) {
  std::string key = ProgressKeys::SelectedPart(CarName, family);
  if (!Prefs::HasKey(key)) return false;
  int stored = Prefs::GetInt(key);
  if (showcase::InRange(stored, Models(family).size())) {
    *index = stored;
    return true;
  }
  Log::Error("CarLockedNew " + CarName + ": the stored " + key + " " + std::to_string(stored) +
             " names no part (the car has " + std::to_string(Models(family).size()) +
             "); showing its stock look, the stored value is kept");
  return false;
}

// Seeds the keys again first, then shows the stored part. Without a usable one, kits and spoilers
// are hidden and the stock rim or tire is switched on.
void CarLockedNew::FitOnActivation(Family family) {
  SeedPartKeys(family);
  std::vector<GameObject*>& models = Models(family);
  int fitted = 0;
  if (StoredFit(family, &fitted)) {
    showcase::ShowOnly(models, fitted);
  } else if (!HasStockPart(family)) {
    showcase::HideAll(models);
  } else if (!models.empty() && models[0]) {
    models[0]->SetActive(true);
  }
}

// Ends a preview: the stored part, or the stock look, replaces whatever was being browsed, and the
// family's buy panels close.
void CarLockedNew::Restore(Family family) {
  std::vector<GameObject*>& models = Models(family);
  int fitted = 0;
  if (StoredFit(family, &fitted))
    showcase::ShowOnly(models, fitted);
  else
    showcase::ShowOnly(models, HasStockPart(family) ? 0 : -1);
  showcase::HideAll(BuyPanels(family));
}

void CarLockedNew::EvaluateMods() {
  for (Family family : kFamilies) Restore(family);
}

void CarLockedNew::ShowUpgradeMenu() {
  if (RefusedNotOwned("upgrade")) return;
  if (UpgradeMenu)
    UpgradeMenu->SetActive(true);
  else
    ReportMissing(*this, "UpgradeMenu");
}

// ---------------------------------------------------------------- purchases

void CarLockedNew::BuyOrSelect() {
  // Read afresh at each press, since money may have been earned or spent since the last one.
  TotalCredits = Prefs::GetInt(ProgressKeys::Money);
  if (!locked) {
    // Already owned: a second press costs nothing and keeps it the selection.
    Select();
    return;
  }
  // Asked before the balance is compared, so a price the wallet refuses ends here without the
  // shortfall prompt.
  if (!Wallet::Chargeable("CarLockedNew " + CarName, CarPrice)) return;
  // The exact price is enough here: 500 credits buy a car at 500, whereas CarLocked wants 501.
  if (TotalCredits < CarPrice) return ShowShortfall(TotalCredits, CarPrice);
  Prefs::SetString(ProgressKeys::CarState(CarName), ProgressKeys::Unlocked);
  Prefs::SetInt(ProgressKeys::Money, Wallet::Subtract(TotalCredits, CarPrice));
  // Parts and the upgrade menu are refused while this is set, so the purchase opens them at once.
  locked = false;
  RefreshWallet();
  CloseBuyPanel(BuyMenu);
  // The car bought is the car raced: the stored selection, the hand-over index and the
  // session's car name move together.
  Select();
}

// Returns true when the caller must stop. It only logs, so the player sees no prompt.
bool CarLockedNew::RefusedNotOwned(const std::string& what) const {
  if (!locked) return false;
  Log::Info("CarLockedNew " + CarName + ": the car is not owned; no " + what + " for it");
  return true;
}

// Shows one part alone and then decides by its key. A locked part is a preview: its buy panel
// opens and the stored choice stays, so Restore can bring the old part back. An owned part is
// stored as fitted right away.
void CarLockedNew::Browse(Family family, int index) {
  // Parts are fitted to a car the player has; a car only looked at takes none.
  if (RefusedNotOwned(ProgressKeys::FamilyWord(family))) return;
  std::vector<GameObject*>& models = Models(family);
  std::vector<GameObject*>& panels = BuyPanels(family);
  // Checked before anything is hidden, so a bad index leaves the current look standing.
  if (!showcase::InRange(index, models.size())) {
    Log::Error("CarLockedNew " + CarName + ": no " + ProgressKeys::FamilyWord(family) + " " +
               std::to_string(index) + " to show");
    return;
  }
  LastBrowsed(family) = index;
  showcase::HideAll(models);
  showcase::HideAll(panels);
  // A slot in the list may be null; the part is then chosen or offered with no model to show.
  if (models[index]) models[index]->SetActive(true);
  std::string key = ProgressKeys::Part(CarName, family, index);
  // A missing key counts as locked, and writing it here makes the test below see it that way.
  if (!Prefs::HasKey(key)) Prefs::SetString(key, ProgressKeys::Locked);
  if (Prefs::GetString(key) == ProgressKeys::Locked) {
    if (showcase::InRange(index, panels.size())) OpenBuyPanel(panels[index]);
    return;
  }
  Prefs::SetInt(ProgressKeys::SelectedPart(CarName, family), index);
}

// Buys and fits one part. The refusals for a car not owned, a bad index, a bad price or a short
// balance all come before the first write, so a refused purchase leaves the store and the look
// unchanged.
void CarLockedNew::BuyPart(Family family, int index, int price) {
  if (RefusedNotOwned(ProgressKeys::FamilyWord(family))) return;
  if (!showcase::InRange(index, Models(family).size())) {
    Log::Error("CarLockedNew " + CarName + ": no " + ProgressKeys::FamilyWord(family) + " " +
               std::to_string(index) + " to buy");
    return;
  }
  std::string key = ProgressKeys::Part(CarName, family, index);
  std::vector<GameObject*>& panels = BuyPanels(family);
  // Null when this part has no panel; CloseBuyPanel accepts that.
  GameObject* panel = showcase::InRange(index, panels.size()) ? panels[index] : nullptr;
  TotalCredits = Prefs::GetInt(ProgressKeys::Money);
  // Any stored word other than locked counts as owned, so such a part is not charged for again.
  bool owned = Prefs::HasKey(key) && Prefs::GetString(key) != ProgressKeys::Locked;
  if (!owned) {
    if (!Wallet::Chargeable("CarLockedNew " + key, price)) return;
    if (TotalCredits < price) return ShowShortfall(TotalCredits, price);
    Prefs::SetString(key, ProgressKeys::PartUnlocked);
    // Must be stored before RefreshWallet, which only tells the display to update and is not given
    // the new balance.
    Prefs::SetInt(ProgressKeys::Money, Wallet::Subtract(TotalCredits, price));
    RefreshWallet();
  }
  // A part already owned is fitted without a second payment.
  CloseBuyPanel(panel);
  Prefs::SetInt(ProgressKeys::SelectedPart(CarName, family), index);
  // Also hides the part fitted before, so one model of the family remains.
  showcase::ShowOnly(Models(family), index);
}

// Fills in the prompt before showing it. Callers come here with a balance below the price, so the
// narrowing cast cannot overflow upwards.
void CarLockedNew::ShowShortfall(std::int64_t balance, std::int32_t price) {
  if (!Prompt) return ReportMissing(*this, "Prompt to say the balance is short");
  // The prompt speaks of the price just refused and the balance read at the click, whatever
  // it said when it was last shown.
  if (auto* words = Prompt->GetComponent<GetMoney>()) {
    words->myPrice = price;
    // The text is written only when the prompt carries both a GetMoney and a Label; otherwise it
    // opens with the words it had.
    if (auto* label = Prompt->GetComponent<Label>())
      label->text = words->Message(static_cast<std::int32_t>(balance));
  }
  Prompt->SetActive(true);
}

// Called after the stored balance has changed. A missing manager is reported, but the purchase
// stands.
void CarLockedNew::RefreshWallet() {
  CreditManager* wallet = creditManager ? creditManager->GetComponent<CreditManager>() : nullptr;
  if (wallet)
    wallet->UpdateCredits();
  else
    ReportMissing(*this, "creditManager to refresh the wallet");
}

// A buy panel comes in and leaves by its clip when it carries one; a plain panel just shows
// and goes.
void CarLockedNew::OpenBuyPanel(GameObject* panel) {
  if (!panel) return;
  // Open takes the place of SetActive here, so a sliding panel is shown by its own component.
  if (auto* slide = panel->GetComponent<PanelSlide>())
    slide->Open();
  else
    panel->SetActive(true);
}

void CarLockedNew::CloseBuyPanel(GameObject* panel) {
  if (!panel) return;
  // Leave replaces a plain SetActive(false), which would cut off the leaving clip.
  if (auto* slide = panel->GetComponent<PanelSlide>())
    slide->Leave();
  else
    panel->SetActive(false);
}

// ---------------------------------------------------------------- paint

void CarLockedNew::ChangeColor(int myIndex) {
  // Checked before painting and storing, so an index outside the palette reaches neither the body
  // nor the store.
  if (!showcase::InRange(myIndex, Colors.size())) {
    Log::Error("CarLockedNew " + CarName + ": no colour " + std::to_string(myIndex) +
               " in a palette of " + std::to_string(Colors.size()) + "; nothing painted");
    return;
  }
  // Body takes over what Painted returns before Dress uses it, so the paintwork is dressed from
  // the renderer just painted.
  Body = showcase::Painted(Body, Colors[myIndex]);
  showcase::Dress(Paintwork, Body);
  Prefs::SetInt(ProgressKeys::CarColor(CarName), myIndex);
}

// Puts the saved colour back when the car is selected. Without a saved colour nothing changes.
void CarLockedNew::RepaintFromStore() {
  std::string key = ProgressKeys::CarColor(CarName);
  if (!Prefs::HasKey(key)) return;
  int stored = Prefs::GetInt(key);
  // The palette is indexed only after this test: a stored 9 with six colours is logged and the car
  // keeps its present paint.
  if (!showcase::InRange(stored, Colors.size())) {
    Log::Error("CarLockedNew " + CarName + ": the stored " + key + " " + std::to_string(stored) +
               " is outside its palette of " + std::to_string(Colors.size()) +
               "; the car keeps its colour, the stored value is kept");
    return;
  }
  ColorIndex = stored;
  Body = showcase::Painted(Body, Colors[ColorIndex]);
  showcase::Dress(Paintwork, Body);
}

}  // namespace cw
