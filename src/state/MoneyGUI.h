#pragma once

#include <cstdint>

#include "platform/base/Asset.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/StaticFields.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

struct GuiStyle;

// A money and a rank figure on two plates, drawn with the immediate-mode GUI in the 1280 x 800
// design space stretched to the screen per axis. Both figures are process-wide, and nothing
// in the game sets them yet, so a panel shows 0 and 0.
class MoneyGUI : public Component {
 public:
  static constexpr int kFigureStyle = 2;

  float native_width = 1280.0f;
  float native_height = 800.0f;
  Asset Holder;
  Asset mySkin;
  Rect MoneyTexR{0, 0, 0, 0};
  Rect RankTexR{0, 0, 0, 0};
  Asset RankIcon;
  Rect RankIconR{0, 0, 0, 0};
  Rect RankLabelR{0, 0, 0, 0};
  Asset MoneyIcon;
  Rect MoneyIconR{0, 0, 0, 0};
  Rect MoneyLabelR{0, 0, 0, 0};
  static inline ProcessField<std::int32_t> Rank{"MoneyGUI.Rank", 0};
  static inline ProcessField<std::int32_t> Money{"MoneyGUI.Money", 0};

  void OnGUI() override;

  static void Reflect(TypeBuilder<MoneyGUI>& t);

 private:
  const GuiStyle* FigureStyle();

  bool styleReported_ = false;  // a missing skin or style is one error line, not one a frame
};

}  // namespace cw
