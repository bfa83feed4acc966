/*
 * Shows the mission briefing on a panel that slides in and out. OnEnable hides the text and starts
 * SlideIn, which sets show after the length of the slide-in clip; OnGUI draws textToDisplay while
 * show is set and clears it when the slide-out clip plays. DisplayText reads the same flag while
 * it collects letters in typed_ with a sound and a pause for each.
 */
#include "race/MissionGUI.h"

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/components/Animation.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Gui.h"
#include "platform/ui/GuiSkins.h"

namespace cw {

namespace {

constexpr const char* kSlideIn = "MissionLeft";
constexpr const char* kSlideOut = "MissionRight";
constexpr float kTypeVolume = 0.3f;

}  // namespace

void MissionGUI::Reflect(TypeBuilder<MissionGUI>& t) {
  t.Field("native_width", &MissionGUI::native_width)
      .Field("native_height", &MissionGUI::native_height)
      .Field("textToDisplay", &MissionGUI::textToDisplay)
      .Field("LabelR", &MissionGUI::LabelR)
      .Field("mySkin", &MissionGUI::mySkin)
      .Field("show", &MissionGUI::show)
      .Field("typeAudio", &MissionGUI::typeAudio)
      .Field("yieldMin", &MissionGUI::yieldMin)
      .Field("yieldMax", &MissionGUI::yieldMax)
      .Field("BossName", &MissionGUI::BossName)
      .Method("DisplayText", &MissionGUI::DisplayText);
}

Animation* MissionGUI::Panel() const {
  auto* panel = GetComponent<Animation>();
  if (!panel) Log::Error("MissionGUI on " + gameObject()->name() + " has no Animation");
  return panel;
}

void MissionGUI::OnEnable() {
  show = false;
  // Ends by itself when the panel is deactivated: the next activation starts it afresh.
  StartRoutine(SlideIn());
}

Routine MissionGUI::SlideIn() {
  Animation* panel = Panel();
  const AnimationClip* clip = panel ? panel->GetClip(kSlideIn) : nullptr;
  if (panel && !clip)
    Log::Error("MissionGUI on " + gameObject()->name() + ": the Animation has no clip " + kSlideIn);
  // Without the clip show stays false, so no briefing is drawn.
  if (!clip) co_return;
  double length = clip->length;
  // Only the clip's length is used here; this routine does not play it.
  co_await WaitForSeconds{length};
  show = true;
}

const GuiStyle* MissionGUI::BriefingStyle() {
  std::string why;
  const GuiSkin* skin = GuiSkins::Find(*gameObject()->engine(), mySkin, &why);
  // The list must be longer than the index, or the element would lie past its end.
  if (skin && static_cast<int>(skin->customStyles.size()) > kBriefingStyle)
    return &skin->customStyles[kBriefingStyle];
  if (skin)
    why = "the skin " + mySkin.id + " has no custom style " + std::to_string(kBriefingStyle);
  // OnGUI asks again on every pass while the text shows, so the flag keeps a lasting problem to
  // one log line.
  if (!styleReported_) Log::Error("MissionGUI on " + gameObject()->name() + ": " + why);
  styleReported_ = true;
  return nullptr;
}

void MissionGUI::OnGUI() {
  Engine* engine = gameObject()->engine();
  if (!engine) return;
  Gui& gui = engine->gui();
  // Lets LabelR be given in native units: with native_width 800, a screen 1600 wide scales x by 2.
  gui.matrix = Gui::ScaleMatrix({static_cast<float>(engine->screenWidth()) / native_width,
                                 static_cast<float>(engine->screenHeight()) / native_height, 1.0f});
  if (show) {
    if (const GuiStyle* style = BriefingStyle()) gui.Label(LabelR, textToDisplay, *style);
  }
  // From the next pass on the text is gone.
  if (Animation* panel = GetComponent<Animation>(); panel && panel->IsPlaying(kSlideOut))
    show = false;
}

// Taken by value, so the routine keeps its own copy of the text across the waits.
Routine MissionGUI::DisplayText(std::string text) {
  for (char letter : text) {
    // A letter met while show is false is dropped without a pause, so once the panel slides out
    // the loop runs to its end at once.
    if (!show) continue;
    typed_.push_back(letter);
    if (auto* audio = GetComponent<AudioSource>(); audio && !typeAudio.empty())
      audio->PlayOneShot(typeAudio, kTypeVolume);
    // Drawn anew for each letter, which makes the typing uneven.
    double pause = Random::Range(yieldMin, yieldMax);
    co_await WaitForSeconds{pause};
  }
}

}  // namespace cw
