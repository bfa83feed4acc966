/*
 * Dresses a car model once, when it is created, by one of two routes. A rival gets a randomly
 * drawn palette colour and nothing more. The player's car first settles which car name to use,
 * because that name builds the store keys, and then reads paint, kit, rims, tires and spoiler from
 * the store in turn. A stored index passes through one range check before it is used on a list.
 */
#include "garage/SetGetColor.h"

#include <algorithm>

#include "garage/Showcase.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "state/GameManager.h"
#include "state/ProgressKeys.h"

namespace cw {

void SetGetColor::Reflect(TypeBuilder<SetGetColor>& t) {
  t.Field("Body", &SetGetColor::Body)
      .Field("CarBodyMesh", &SetGetColor::CarBodyMesh)
      .Field("CarHood", &SetGetColor::CarHood)
      .Field("Colors", &SetGetColor::Colors)
      .Field("CarName", &SetGetColor::CarName)
      .Field("isAI", &SetGetColor::isAI)
      .Field("FL_Rims", &SetGetColor::FL_Rims)
      .Field("FR_Rims", &SetGetColor::FR_Rims)
      .Field("BL_Rims", &SetGetColor::BL_Rims)
      .Field("BR_Rims", &SetGetColor::BR_Rims)
      .Field("SelectedRim", &SetGetColor::SelectedRim)
      .Field("FL_Tires", &SetGetColor::FL_Tires)
      .Field("FR_Tires", &SetGetColor::FR_Tires)
      .Field("BL_Tires", &SetGetColor::BL_Tires)
      .Field("BR_Tires", &SetGetColor::BR_Tires)
      .Field("SelectedTire", &SetGetColor::SelectedTire)
      .Field("BodyKits", &SetGetColor::BodyKits)
      .Field("SelectedKit", &SetGetColor::SelectedKit)
      .Field("Spoilers", &SetGetColor::Spoilers)
      .Field("SelectedSpoiler", &SetGetColor::SelectedSpoiler)
      .Field("Paintwork", &SetGetColor::Paintwork);
}

void SetGetColor::Awake() {
  if (isAI)
    PaintRival();
  else
    PaintPlayer();
}

// Body is replaced by its painted copy first, so hood, body mesh and paintwork all receive the
// same material. Other parameters of the material, such as gloss, carry over.
void SetGetColor::Wear(Color color) {
  Body = showcase::Painted(Body, color);
  showcase::Dress({CarHood, CarBodyMesh}, Body);
  showcase::Dress(Paintwork, Body);
}

// The rival's paint starts from the material its body wears, so the drawn colour shows.
void SetGetColor::PaintRival() {
  // An empty palette has to leave here, since the drawn number indexes Colors without a further
  // check.
  if (Colors.empty()) return;
  int drawn = Random::Range(0, static_cast<int>(Colors.size()));
  if (CarBodyMesh && !CarBodyMesh->materials.empty()) Body = CarBodyMesh->materials.front();
  Wear(Colors[drawn]);
}

// False covers both a missing key and an index out of range, and in both cases *index keeps its
// old value. With 4 parts, a stored 3 is accepted and a stored 4 is logged and refused.
bool SetGetColor::Stored(const std::string& key, std::size_t count, std::int32_t* index) {
  if (!Prefs::HasKey(key)) return false;
  int stored = Prefs::GetInt(key);
  if (showcase::InRange(stored, count)) {
    *index = stored;
    return true;
  }
  Log::Error("SetGetColor " + CarName + ": the stored " + key + " " + std::to_string(stored) +
             " names none of its " + std::to_string(count) + "; the car races in its stock look");
  return false;
}

// The session names the car the garage selected; the model's own name, where the scene gives
// it, is the one whose parts this model wears, so a session left on another car (a new
// launch, a race chosen elsewhere) cannot dress it in that car's paint.
void SetGetColor::PaintPlayer() {
  std::string own = CarName;
  CarName = GameManager::CarName;
  // If the model says A and the session says B, A is restored and the difference logged; with an
  // empty session name A is restored silently. A model without a name takes the session's.
  if (!own.empty() && own != CarName) {
    if (!CarName.empty())
      Log::Info("SetGetColor: the session's car is " + CarName + ", this model is " + own);
    CarName = own;
  }
  if (CarName.empty()) {
    Log::Info("SetGetColor: no car name; the car keeps its own look");
    // Without a name there are no keys to read, yet the wheels are still fitted so that the first
    // rim and tire show.
    FitWheels(true);
    FitWheels(false);
    return;
  }
  std::int32_t color = 0;
  if (Stored(ProgressKeys::CarColor(CarName), Colors.size(), &color))
    Wear(Colors[color]);
  else if (!Prefs::HasKey(ProgressKeys::CarColor(CarName)))
    Log::Info("No Color Selected");
  FitKit();
  FitWheels(true);
  FitWheels(false);
  FitSpoiler();
}

// Switches the stored kit on and leaves the other kits as the scene set them, unlike the spoilers,
// where the rest are hidden.
void SetGetColor::FitKit() {
  if (Stored(ProgressKeys::SelectedPart(CarName, ProgressKeys::PartFamily::Kit), BodyKits.size(),
             &SelectedKit) &&
      BodyKits[SelectedKit])
    BodyKits[SelectedKit]->SetActive(true);
}

void SetGetColor::FitWheels(bool rims) {
  auto family = rims ? ProgressKeys::PartFamily::Rim : ProgressKeys::PartFamily::Tire;
  std::vector<GameObject*>* wheels[] = {rims ? &FL_Rims : &FL_Tires, rims ? &FR_Rims : &FR_Tires,
                                        rims ? &BL_Rims : &BL_Tires, rims ? &BR_Rims : &BR_Tires};
  std::int32_t& selected = rims ? SelectedRim : SelectedTire;
  // The shortest of the four lists sets the limit, so an accepted index exists at each corner:
  // with sizes 5, 5, 4 and 5, index 4 is refused.
  std::size_t count = wheels[0]->size();
  for (auto* w : wheels) count = std::min(count, w->size());
  bool fitted =
      !CarName.empty() && Stored(ProgressKeys::SelectedPart(CarName, family), count, &selected);
  if (fitted) {
    for (auto* w : wheels) showcase::HideAll(*w);
  } else {
    // Entry 0 is the fallback; nothing is hidden first on this route.
    selected = 0;
  }
  for (auto* w : wheels)
    if (showcase::InRange(selected, w->size()) && (*w)[selected]) (*w)[selected]->SetActive(true);
}

void SetGetColor::FitSpoiler() {
  if (!Stored(ProgressKeys::SelectedPart(CarName, ProgressKeys::PartFamily::Spoiler),
              Spoilers.size(), &SelectedSpoiler))
    return;
  showcase::ShowOnly(Spoilers, SelectedSpoiler);
}

}  // namespace cw
