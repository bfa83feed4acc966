#pragma once

#include <string>

#include "platform/base/Asset.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class Animation;
struct GuiStyle;

// The briefing text of a career screen, drawn with the immediate-mode GUI on the panel that
// slides in ("MissionLeft") and out ("MissionRight") with its Animation: hidden when the panel
// is activated, shown once the slide-in clip has had its length, hidden again as soon as the
// slide-out clip plays. Drawn on the 1280 x 800 design space stretched over the screen, in
// custom style 3 of its skin.
class MissionGUI : public Component {
 public:
  static constexpr int kBriefingStyle = 3;

  float native_width = 1280.0f;
  float native_height = 800.0f;
  std::string textToDisplay = "Record your enterance in\n racers world by beating\nRhea Voss";
  Rect LabelR{0, 0, 0, 0};
  Asset mySkin;
  bool show = false;
  Asset typeAudio;
  float yieldMin = 0.05f;
  float yieldMax = 0.25f;
  std::string BossName;  // not used

  // Every activation, the first one included (it comes before the first start): hidden, then
  // the slide-in wait.
  void OnEnable() override;
  void OnGUI() override;

  // Types `text` out one character at a time into a string of its own (not drawn), with the
  // typing sound and a random pause after each; characters are skipped while the text is
  // hidden. Nothing in the game starts it.
  Routine DisplayText(std::string text);
  const std::string& typed() const { return typed_; }

  static void Reflect(TypeBuilder<MissionGUI>& t);

 private:
  Routine SlideIn();
  Animation* Panel() const;
  const GuiStyle* BriefingStyle();

  std::string typed_;
  bool styleReported_ = false;  // a missing skin or style is one error line, not one a frame
};

}  // namespace cw
