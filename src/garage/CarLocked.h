#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Asset.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class Gui;
class MeshRenderer;
struct GuiStyle;

// One car of the older garage, drawn with the immediate-mode GUI on the 1280 x 800 design
// space stretched per axis: its sheet of figures, and either its padlock, price and buy
// button (while locked) or its colour swatch with arrows and the select button that takes the
// car to the menu. It shares the current garage's stored car state, paint and balance, but
// sells only for more than the price and never touches "SelectedIndex".
class CarLocked : public Component {
 public:
  // Custom styles of mySkin: the price figure, the sheet's text, the button captions.
  static constexpr int kPriceStyle = 2;
  static constexpr int kSheetStyle = 3;
  static constexpr int kCaptionStyle = 4;

  std::string CarName;
  std::int32_t CarPrice = 0;
  std::int32_t CarIndex = 0;
  bool locked = false;
  bool show = false;
  // The balance as last read; wider than a scene field can hold, so it is not registered.
  std::int64_t TotalCredits = 0;
  GameObject* creditManager = nullptr;
  Asset Specs, Lock, PriceTag, MoneyIcon, CompanyLogo;
  Rect SpecsR{-7.4f, 495, 470, 270};
  Rect LockR{0, 0, 0, 0};
  Rect PriceTagR{0, 0, 0, 0};
  Rect MoneyIconR{0, 0, 0, 0};
  Rect LogoR{0, 0, 0, 0};
  Rect PriceR{0, 0, 0, 0};
  Rect SelectR{0, 0, 0, 0};  // select, and buy while locked
  Rect ColorR{576, 540, 200, 100};
  Rect NextR{0, 0, 0, 0};
  Rect PrevR{0, 0, 0, 0};
  // The buttons' looks: the background picture of each button's style.
  Asset SelectStyle, BuyStyle, ColorButton, NextStyle, PrevStyle;
  Asset mySkin;
  float native_width = 1280.0f;
  float native_height = 800.0f;
  MeshRenderer* Body = nullptr;  // the paint: its "_Color"
  std::vector<Color> Colors;
  std::int32_t ColorIndex = 0;
  std::vector<Asset> ColorButtons;
  // The car this screen always gives away, and the scene its select and back lead to.
  std::string FreeCarName = "Corvette";
  std::string MenuScene = "Menu";
  // Words drawn on the sheet and on the buy and select buttons (none: pictures only).
  std::string SpecText;
  std::string BuyCaption;
  std::string SelectCaption;

  void Awake() override;
  void OnEnable() override;
  void OnGUI() override;

  static void Reflect(TypeBuilder<CarLocked>& t);

 private:
  void Send(bool buy);
  void TryBuy();
  void Select();
  void StepColor(int by);
  void Paint();
  void DrawLocked(Gui& gui, const GuiStyle& caption);
  void DrawOwned(Gui& gui, const GuiStyle& caption);
  const GuiStyle* SkinStyle(int number);

  bool styleReported_ = false;  // a missing skin style is one error line, not one a frame
};

}  // namespace cw
