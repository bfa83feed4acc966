#include "platform/ui/FloatingText.h"

#include <string>

#include "platform/EngineMessages.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Label.h"

namespace cw {

void FloatingText::Reflect(TypeBuilder<FloatingText>& t) {
  t.Field("TotalPoints", &FloatingText::TotalPoints)
      .Field("StyleLabel", &FloatingText::StyleLabel)
      .Required()
      .Message(msg::AddFigure, &FloatingText::AddFigure);
}

void FloatingText::AddFigure(int points) {
  // The points count even when nothing shows them: the total is what the game keeps.
  TotalPoints += points;
  if (!StyleLabel) {
    ReportMissing(*this, "StyleLabel to show its total");
    return;
  }
  StyleLabel->text = std::to_string(TotalPoints);
}

}  // namespace cw
