/*
 * Turns each drift message into one HUD figure: the score is weighted by the frame time, worded by
 * Figure and passed on with its truncated value, with nothing kept between messages.
 */
#include "state/AddScore.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/ui/FloatingText.h"
#include "state/MessageNames.h"

namespace cw {

void AddScore::Reflect(TypeBuilder<AddScore>& t) {
  t.Field("hudtext", &AddScore::hudtext)
      .Field("StylePoints", &AddScore::StylePoints)
      .Message(msg::AddDriftScore, &AddScore::AddDriftScore);
}

std::string AddScore::Figure(float points) {
  // Rounding to tenths comes before the choice of form, so 2.96 becomes 30 tenths and reads "3",
  // not "3.0", while 2.34 becomes 23 and reads "2.3".
  float tenths = std::round(points * 10.0f);
  char text[32];
  if (std::fmod(tenths, 10.0f) == 0.0f)
    std::snprintf(text, sizeof text, "%.0f", tenths / 10.0f);
  else
    std::snprintf(text, sizeof text, "%.1f", tenths / 10.0f);
  return text;
}

void AddScore::AddDriftScore(int score) {
  if (!hudtext) return ReportMissing(*this, "hudtext to show the drift points");
  float points = static_cast<float>(score) * Time::deltaTime();
  // What the figure adds to the total when it goes is its whole number, the fraction dropped.
  hudtext->AddText(Figure(points), static_cast<int>(points), Color{0.0f, 1.0f, 0.0f, 1.0f},
                   kShowSeconds);
}

}  // namespace cw
