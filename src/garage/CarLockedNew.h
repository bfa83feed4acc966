#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Asset.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "state/ProgressKeys.h"

namespace cw {

class GameObject;
class MeshRenderer;
class Toggle;

// One car of the garage, on the car's spec panel: whether it is owned, its purchase, and its
// selection whenever its panel is shown; its parts shop (body kits, rims, tires, spoilers),
// its upgrade menu and its paint. Everything it decides is read from and written to the store
// at the moment it acts, under the car's name as the key prefix.
class CarLockedNew : public Component {
 public:
  using Family = ProgressKeys::PartFamily;

  std::string CarName = "SpeedBolt";
  std::int32_t CarPrice = 0;
  bool locked = false;
  std::int64_t TotalCredits = 0;  // the balance the last purchase attempt read
  GameObject* creditManager = nullptr;
  GameObject* BuyMenu = nullptr;
  std::int32_t myCarIndex = 0;
  Toggle* myToggle = nullptr;
  GameObject* UpgradeMenu = nullptr;
  GameObject* Prompt = nullptr;

  std::vector<GameObject*> BodyKits, KitBuyMenu;
  std::int32_t kitindex = 0;
  std::vector<GameObject*> Rims, RimsBuyMenu;
  std::int32_t rimindex = 0;
  std::vector<GameObject*> Tires, TiresBuyMenu;
  std::int32_t tireindex = 0;
  std::vector<GameObject*> Spoilers, SpoilersBuyMenu;
  std::int32_t spoilerindex = 0;

  // Paint: the showroom car's paint material, the palette, the index restored last. Paintwork
  // are the renderers that wear the paint (body, bonnet, kits, spoilers); a colour is given to
  // them as `Body` repainted.
  Asset Body;
  std::vector<Color> Colors;
  std::int32_t ColorIndex = 0;
  std::vector<MeshRenderer*> Paintwork;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void BuyOrSelect();
  void ShowUpgradeMenu();
  void ChangeColor(int myIndex);
  void ShowOrSelectKits(int ind) { Browse(Family::Kit, ind); }
  void BuyBodyKit(int kitIndex, int kitPrice) { BuyPart(Family::Kit, kitIndex, kitPrice); }
  void ShowOrSelectRims(int ind) { Browse(Family::Rim, ind); }
  void BuyRim(int rimIndex, int rimPrice) { BuyPart(Family::Rim, rimIndex, rimPrice); }
  void ShowOrSelectTires(int ind) { Browse(Family::Tire, ind); }
  void BuyTires(int tireIndex, int tirePrice) { BuyPart(Family::Tire, tireIndex, tirePrice); }
  void ShowOrSelectSpoiler(int ind) { Browse(Family::Spoiler, ind); }
  void BuySpoiler(int spoilerIndex, int spoilerPrice) {
    BuyPart(Family::Spoiler, spoilerIndex, spoilerPrice);
  }
  void EvaluateMods();

  // The part models, buy panels and last-browsed index of one family.
  std::vector<GameObject*>& Models(Family family);
  std::vector<GameObject*>& BuyPanels(Family family);
  std::int32_t& LastBrowsed(Family family);

  static void Reflect(TypeBuilder<CarLockedNew>& t);

 private:
  void ReadLockState();
  void Select();
  void RepaintFromStore();
  void SeedPartKeys(Family family);
  void FitOnActivation(Family family);
  void Restore(Family family);
  void Browse(Family family, int index);
  void BuyPart(Family family, int index, int price);
  // Shows the prompt telling how far the balance falls short of `price`.
  void ShowShortfall(std::int64_t balance, std::int32_t price);
  void RefreshWallet();
  void OpenBuyPanel(GameObject* panel);
  void CloseBuyPanel(GameObject* panel);
  // True, with a log line, while the car is not owned: `what` is not for it.
  bool RefusedNotOwned(const std::string& what) const;
  // The fitted index of a family, when one is stored and names a model; logs a stored index
  // that names none.
  bool StoredFit(Family family, int* index);
};

}  // namespace cw
