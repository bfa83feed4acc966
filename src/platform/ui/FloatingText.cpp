#include "platform/ui/FloatingText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineMessages.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Label.h"

namespace cw {

void FloatingText::Reflect(TypeBuilder<FloatingText>& t) {
  t.Field("TotalPoints", &FloatingText::TotalPoints)
      .Field("StyleLabel", &FloatingText::StyleLabel)
      .Required()
      .Field("fontSize", &FloatingText::fontSize)
      .Message(msg::AddFigure, &FloatingText::AddFigure);
  ReflectLayout(t);
}

void FloatingText::AddFigure(int points) {
  Count(points);
}

// The points count even when nothing shows them: the total is what the game keeps.
void FloatingText::Count(int points) {
  TotalPoints += points;
  Prefs::SetInt(kStoredTotal, TotalPoints);
  if (!StyleLabel) {
    ReportMissing(*this, "StyleLabel to show its total");
    return;
  }
  StyleLabel->text = std::to_string(TotalPoints);
}

void FloatingText::AddText(std::string text, int points, Color color, float seconds) {
  figures_.push_back({"+" + std::move(text), points, color, seconds, seconds});
}

std::string FloatingText::popped() const {
  return figures_.empty() ? std::string() : figures_.back().text;
}

Color FloatingText::poppedColor() const {
  return figures_.empty() ? Color::White() : figures_.back().color;
}

void FloatingText::Update() {
  if (figures_.empty()) return;
  const float dt = Time::deltaTime();
  for (Figure& f : figures_) f.left -= dt;
  // Figures go oldest first (the drift pop-ups all live equally long); the ones that went this
  // frame join the total in one store write.
  bool went = false;
  int gone = 0;
  while (!figures_.empty() && figures_.front().left <= 0.0f) {
    gone += figures_.front().points;
    figures_.pop_front();
    went = true;
  }
  if (went) Count(gone);
}

// The newest figures rise from the bottom of the rectangle to its top and fade as they go.
void FloatingText::Describe(DrawList& out, const DrawContext& context) const {
  if (figures_.empty()) return;
  const Rect area = ScreenRect(context.screenWidth, context.screenHeight);
  const int size = std::max(1, static_cast<int>(std::lround(fontSize * context.scale)));
  const std::size_t first = figures_.size() > kFiguresShown ? figures_.size() - kFiguresShown : 0;
  for (std::size_t i = first; i < figures_.size(); ++i) {
    const Figure& f = figures_[i];
    const float age = f.seconds > 0.0f ? 1.0f - f.left / f.seconds : 1.0f;
    const float line = static_cast<float>(size) * 1.2f;
    Rect at{area.x, area.y + (area.height - line) * (1.0f - age), area.width, line};
    Color color = f.color;
    color.a *= std::clamp(1.5f - age, 0.0f, 1.0f);
    out.Text(at, f.text, size, {0.5f, 0.5f}, color);
  }
}

}  // namespace cw
