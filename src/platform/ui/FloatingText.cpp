#include "platform/ui/FloatingText.h"

#include <string>
#include <utility>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineMessages.h"
#include "platform/core/GameObject.h"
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

void FloatingText::AddText(std::string text, Color color, float seconds) {
  popped_ = std::move(text);
  showing_ = seconds;
  if (!StyleLabel) {
    ReportMissing(*this, "StyleLabel to show its figures");
    return;
  }
  StyleLabel->text = popped_;
  StyleLabel->color = color;
}

void FloatingText::Update() {
  if (showing_ <= 0.0f) return;
  showing_ -= Time::deltaTime();
  if (showing_ > 0.0f) return;
  popped_.clear();
  if (StyleLabel) StyleLabel->text.clear();
}

}  // namespace cw
