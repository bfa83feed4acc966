/*
 * Draws and runs one car's page of the older garage. Awake settles from the store whether the car
 * is locked, OnEnable brings back its paint, and OnGUI then redraws the page on each pass and acts
 * on the button pressed in that same pass. A purchase goes through TryBuy, a choice through
 * Select, and the arrows through StepColor. The lock state, balance and colour live in Prefs; the
 * fields here are working copies.
 */
#include "garage/CarLocked.h"

#include <string>

#include "garage/LaunchCar.h"
#include "platform/components/Camera.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Gui.h"
#include "platform/ui/GuiSkins.h"
#include "state/CreditManager.h"
#include "state/GameManager.h"
#include "state/HandOver.h"
#include "state/MessageNames.h"
#include "state/ProgressKeys.h"
#include "state/Wallet.h"

namespace cw {

namespace {
// The one car whose purchase this screen flags on its own.
constexpr const char* kFlaggedCar = "McLaren";
}  // namespace

void CarLocked::Reflect(TypeBuilder<CarLocked>& t) {
  t.Field("CarName", &CarLocked::CarName)
      .Field("CarPrice", &CarLocked::CarPrice)
      .Field("CarIndex", &CarLocked::CarIndex)
      .Field("locked", &CarLocked::locked)
      .Field("show", &CarLocked::show)
      .Field("creditManager", &CarLocked::creditManager)
      .Field("Specs", &CarLocked::Specs)
      .Field("Lock", &CarLocked::Lock)
      .Field("PriceTag", &CarLocked::PriceTag)
      .Field("MoneyIcon", &CarLocked::MoneyIcon)
      .Field("CompanyLogo", &CarLocked::CompanyLogo)
      .Field("SpecsR", &CarLocked::SpecsR)
      .Field("LockR", &CarLocked::LockR)
      .Field("PriceTagR", &CarLocked::PriceTagR)
      .Field("MoneyIconR", &CarLocked::MoneyIconR)
      .Field("LogoR", &CarLocked::LogoR)
      .Field("PriceR", &CarLocked::PriceR)
      .Field("SelectR", &CarLocked::SelectR)
      .Field("ColorR", &CarLocked::ColorR)
      .Field("NextR", &CarLocked::NextR)
      .Field("PrevR", &CarLocked::PrevR)
      .Field("SelectStyle", &CarLocked::SelectStyle)
      .Field("BuyStyle", &CarLocked::BuyStyle)
      .Field("ColorButton", &CarLocked::ColorButton)
      .Field("NextStyle", &CarLocked::NextStyle)
      .Field("PrevStyle", &CarLocked::PrevStyle)
      .Field("mySkin", &CarLocked::mySkin)
      .Field("native_width", &CarLocked::native_width)
      .Field("native_height", &CarLocked::native_height)
      .Field("Body", &CarLocked::Body)
      .Field("Colors", &CarLocked::Colors)
      .Field("ColorIndex", &CarLocked::ColorIndex)
      .Field("ColorButtons", &CarLocked::ColorButtons)
      .Field("FreeCarName", &CarLocked::FreeCarName)
      .Field("MenuScene", &CarLocked::MenuScene)
      .Field("SpecText", &CarLocked::SpecText)
      .Field("BuyCaption", &CarLocked::BuyCaption)
      .Field("SelectCaption", &CarLocked::SelectCaption);
}

// Settles locked and show together. The free car is written as unlocked before the state is read,
// so it comes out owned whatever was stored. A car with no stored state is stored as locked.
void CarLocked::Awake() {
  creditManager = GameObject::Find("CreditManager");
  // This copy can go stale while the page is open, so TryBuy reads the balance again.
  TotalCredits = Prefs::GetInt(ProgressKeys::Money);
  if (CarName == FreeCarName)
    Prefs::SetString(ProgressKeys::CarState(FreeCarName), ProgressKeys::Unlocked);
  const std::string state = Prefs::GetString(ProgressKeys::CarState(CarName));
  if (state.empty()) {
    Prefs::SetString(ProgressKeys::CarState(CarName), ProgressKeys::Locked);
    locked = show = true;
  } else if (state == ProgressKeys::Locked) {
    locked = show = true;
  } else if (state == ProgressKeys::Unlocked) {
    locked = show = false;
  }  // any other word leaves both as the scene set them
}

// With no stored colour the body is left unpainted and ColorIndex keeps its scene value.
void CarLocked::OnEnable() {
  const std::string key = ProgressKeys::CarColor(CarName);
  if (!Prefs::HasKey(key)) return;
  ColorIndex = Prefs::GetInt(key);
  Paint();
}

void CarLocked::Paint() {
  // A stored index may lie outside this palette. It paints nothing, but it stays in ColorIndex
  // until an arrow is pressed.
  if (ColorIndex < 0 || ColorIndex >= static_cast<int>(Colors.size())) return;
  if (Body)
    Body->SetColor("_Color", Colors[ColorIndex]);
  else
    ReportMissing(*this, "Body to paint");
}

// Sounds go through the main camera's object, so without a camera the click is silent; the
// purchase or choice itself still goes ahead.
void CarLocked::Send(bool buy) {
  Camera* camera = Camera::main();
  if (!camera) {
    ReportMissing(*this, "main camera for its sounds", LogLevel::Warning);
    return;
  }
  camera->gameObject()->SendMessage(buy ? msg::Buy : msg::Click);
}

// Checks, then stores the unlock and the new balance, and only then refreshes the wallet display.
// A refusal changes nothing in the store and answers with the plain click. With a price of 500, a
// balance of 500 is refused and 501 passes.
void CarLocked::TryBuy() {
  TotalCredits = Prefs::GetInt(ProgressKeys::Money);
  // Strictly more than the price: this screen never sold a car for the last credit.
  if (TotalCredits <= CarPrice || !locked ||
      !Wallet::Chargeable("CarLocked " + CarName, CarPrice)) {
    Send(false);
    return;
  }
  Send(true);
  Prefs::SetString(ProgressKeys::CarState(CarName), ProgressKeys::Unlocked);
  Prefs::SetInt(ProgressKeys::Money, Wallet::Subtract(TotalCredits, CarPrice));
  locked = false;
  // Written at the first purchase and left alone by later ones, because the key then exists.
  if (!Prefs::HasKey(ProgressKeys::FirstCar))
    Prefs::SetString(ProgressKeys::FirstCar, ProgressKeys::Done);
  if (CarName == kFlaggedCar && !Prefs::HasKey(ProgressKeys::McLarenBought))
    Prefs::SetString(ProgressKeys::McLarenBought, ProgressKeys::Done);
  CreditManager* wallet = creditManager ? creditManager->GetComponent<CreditManager>() : nullptr;
  if (wallet)
    wallet->UpdateCredits();
  else
    ReportMissing(*this, "creditManager to refresh the wallet");
  // Switches OnGUI over to the owned page within the same pass.
  show = false;
}

// Hands the car over to the menu: the index, the name and the shown colour are all set before the
// scene is loaded. Arrow presses alone do not store a colour; it is saved here.
void CarLocked::Select() {
  if (locked) return;
  Send(false);
  HandOver::PlayerIndex = CarIndex;
  LaunchCar::applied = true;  // a choice of this launch outlasts the stored one
  Prefs::SetInt(ProgressKeys::CarColor(CarName), ColorIndex);
  GameManager::CarName = CarName;
  Prefs::SetInt(ProgressKeys::HasCar, 1);
  SceneManager::LoadScene(MenuScene);
}

// Steps through the palette and wraps at both ends. With five colours, next goes from 4 to 0 and
// previous from 0 to 4. An index outside the palette, say 7, restarts at 0 on next and at 4 on
// previous.
void CarLocked::StepColor(int by) {
  Send(false);
  const int last = static_cast<int>(Colors.size()) - 1;
  // An empty palette gives last = -1; leaving here keeps ColorIndex from becoming -1.
  if (last < 0) return;
  if (by > 0)
    ColorIndex = ColorIndex >= 0 && ColorIndex < last ? ColorIndex + 1 : 0;
  else
    ColorIndex = ColorIndex > 0 && ColorIndex <= last ? ColorIndex - 1 : last;
  Paint();
}

// Returns a pointer into the skin, or null when the skin or the style is missing; callers then
// fall back or leave the text out. The styles share one report flag, so only the first failure is
// logged. Style 4 needs a skin with at least five custom styles.
const GuiStyle* CarLocked::SkinStyle(int number) {
  std::string why;
  const GuiSkin* skin = GuiSkins::Find(*gameObject()->engine(), mySkin, &why);
  if (skin && static_cast<int>(skin->customStyles.size()) > number)
    return &skin->customStyles[number];
  if (skin) why = "the skin " + mySkin.id + " has no custom style " + std::to_string(number);
  if (!styleReported_) ReportMissing(*this, "usable mySkin: " + why);
  styleReported_ = true;
  return nullptr;
}

namespace {
// The part of the sheet its text keeps to, clear of the border and of the screen's edge.
Rect Inset(Rect r) {
  // The margin is 40 at each side and 20 at top and bottom: the default SpecsR of -7.4, 495, 470,
  // 270 becomes 32.6, 515, 390, 230.
  constexpr float kMargin = 40.0f;
  return {r.x + kMargin, r.y + kMargin / 2, r.width - 2 * kMargin, r.height - kMargin};
}

// Works on a copy, so giving a button its own name and background leaves the shared skin style as
// it was.
GuiStyle With(const GuiStyle* base, const char* name, const Asset& background) {
  GuiStyle s = base ? *base : MakeStyle(name, TextAnchor::MiddleCenter);
  s.name = name;
  s.normalBackground = background;
  return s;
}
}  // namespace

// Padlock, tag, icon, figure and button are drawn in that order, so the price figure lies over its
// tag. The buy button sits in SelectR, the place the select button takes once the car is owned.
void CarLocked::DrawLocked(Gui& gui, const GuiStyle& caption) {
  gui.DrawTexture(LockR, Lock, ScaleMode::ScaleToFit);
  // The tag is a stretchable panel: a label's background keeps its corners round.
  gui.Label(PriceTagR, "", With(nullptr, "PriceTag", PriceTag));
  gui.DrawTexture(MoneyIconR, MoneyIcon, ScaleMode::ScaleToFit);
  if (const GuiStyle* price = SkinStyle(kPriceStyle))
    gui.Label(PriceR, std::to_string(CarPrice), *price);
  if (gui.Button(SelectR, BuyCaption, With(&caption, "BuyStyle", BuyStyle))) TryBuy();
}

void CarLocked::DrawOwned(Gui& gui, const GuiStyle& caption) {
  Asset swatch = ColorButton;
  // Falls back to the plain ColorButton picture when the index has no swatch of its own.
  if (ColorIndex >= 0 && ColorIndex < static_cast<int>(ColorButtons.size()))
    swatch = ColorButtons[ColorIndex];
  const GuiStyle colorButton = With(nullptr, "ColorButton", swatch);
  if (gui.Button(ColorR, "", colorButton)) {
    Send(false);
    if (Camera* camera = Camera::main()) camera->gameObject()->SendMessage(msg::HideBack);
  }
  if (gui.Button(SelectR, SelectCaption, With(&caption, "SelectStyle", SelectStyle))) Select();
  if (gui.Button(NextR, "", With(nullptr, "NextStyle", NextStyle))) StepColor(1);
  if (gui.Button(PrevR, "", With(nullptr, "PrevStyle", PrevStyle))) StepColor(-1);
}

void CarLocked::OnGUI() {
  Engine* engine = gameObject()->engine();
  if (!engine) return;
  Gui& gui = engine->gui();
  // Set before any drawing, as the rectangles are in design units. A 1920 x 1080 screen gives
  // factors 1.5 and 1.35, so pictures stretch unevenly. Neither native size may be zero.
  gui.matrix = Gui::ScaleMatrix({static_cast<float>(engine->screenWidth()) / native_width,
                                 static_cast<float>(engine->screenHeight()) / native_height, 1.0f});
  gui.DrawTexture(LogoR, CompanyLogo, ScaleMode::ScaleToFit);
  // The sheet is a stretchable panel too, with the car's figures written inside its border.
  gui.Label(SpecsR, "", With(nullptr, "Specs", Specs));
  if (const GuiStyle* sheet = SkinStyle(kSheetStyle); sheet && !SpecText.empty())
    gui.Label(Inset(SpecsR), SpecText, *sheet);
  const GuiStyle* captionStyle = SkinStyle(kCaptionStyle);
  const GuiStyle caption =
      captionStyle ? *captionStyle : MakeStyle("caption", TextAnchor::MiddleCenter);
  if (show) {
    DrawLocked(gui, caption);
    // Tested again because the buy button inside DrawLocked may just have cleared it; the owned
    // page then follows at once.
    if (show) return;  // still locked: nothing else this pass
  }
  DrawOwned(gui, caption);
}

}  // namespace cw
