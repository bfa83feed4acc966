/*
 * Redraws two plates with their icons and figures on each GUI pass. OnGUI sets the scaling matrix,
 * then asks FigureStyle for the text style. Pictures need no style, so a missing skin costs only
 * the numbers.
 */
#include "state/MoneyGUI.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Gui.h"
#include "platform/ui/GuiSkins.h"

namespace cw {

void MoneyGUI::Reflect(TypeBuilder<MoneyGUI>& t) {
  t.Field("native_width", &MoneyGUI::native_width)
      .Field("native_height", &MoneyGUI::native_height)
      .Field("Holder", &MoneyGUI::Holder)
      .Field("mySkin", &MoneyGUI::mySkin)
      .Field("MoneyTexR", &MoneyGUI::MoneyTexR)
      .Field("RankTexR", &MoneyGUI::RankTexR)
      .Field("RankIcon", &MoneyGUI::RankIcon)
      .Field("RankIconR", &MoneyGUI::RankIconR)
      .Field("RankLabelR", &MoneyGUI::RankLabelR)
      .Field("MoneyIcon", &MoneyGUI::MoneyIcon)
      .Field("MoneyIconR", &MoneyGUI::MoneyIconR)
      .Field("MoneyLabelR", &MoneyGUI::MoneyLabelR);
}

const GuiStyle* MoneyGUI::FigureStyle() {
  std::string why;
  const GuiSkin* skin = GuiSkins::Find(*gameObject()->engine(), mySkin, &why);
  // The size must exceed the index: style 2 needs at least three custom styles.
  if (skin && static_cast<int>(skin->customStyles.size()) > kFigureStyle)
    return &skin->customStyles[kFigureStyle];
  // A skin that was found but is too short gets its reason here; otherwise the text passed to Find
  // is logged.
  if (skin) why = "the skin " + mySkin.id + " has no custom style " + std::to_string(kFigureStyle);
  if (!styleReported_) Log::Error("MoneyGUI on " + gameObject()->name() + ": " + why);
  styleReported_ = true;
  return nullptr;
}

void MoneyGUI::OnGUI() {
  Engine* engine = gameObject()->engine();
  // Must come before FigureStyle, which dereferences the engine without a test.
  if (!engine) return;
  Gui& gui = engine->gui();
  // Each axis has its own factor: with the default sizes, a 1920 x 1080 screen gives 1.5 across
  // and 1.35 down, so design point (640, 400) lands at (960, 540).
  gui.matrix = Gui::ScaleMatrix({static_cast<float>(engine->screenWidth()) / native_width,
                                 static_cast<float>(engine->screenHeight()) / native_height, 1.0f});
  const GuiStyle* style = FigureStyle();
  gui.DrawTexture(MoneyTexR, Holder, ScaleMode::ScaleToFit);
  gui.DrawTexture(RankTexR, Holder, ScaleMode::ScaleToFit);
  gui.DrawTexture(RankIconR, RankIcon, ScaleMode::ScaleToFit);
  if (style) gui.Label(RankLabelR, std::to_string(Rank.get()), *style);
  gui.DrawTexture(MoneyIconR, MoneyIcon, ScaleMode::ScaleToFit);
  if (style) gui.Label(MoneyLabelR, std::to_string(Money.get()), *style);
}

}  // namespace cw
