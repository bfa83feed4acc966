/*
 * Times and draws one house ad, and reports to the service what the player does with it. Update
 * adds up real time and, for a rewarded ad, asks for the reward once the creative's time is
 * reached; OnGUI draws from that same state and turns taps into a close or a click. The overlay
 * never ends itself: it asks the service, and only while the service still shows the ad with this
 * overlay's id.
 */
#include "packages/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "packages/ads/AdService.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Gui.h"

namespace cw {

namespace {

// The overlay is laid out on a 1280 x 800 design screen stretched over the real one.
constexpr float kWidth = 1280.0f;
constexpr float kHeight = 800.0f;

GuiStyle TextStyle(const char* name, TextAnchor alignment, int fontSize, Color color) {
  GuiStyle style = MakeStyle(name, alignment);
  style.fontSize = fontSize;
  style.textColor = color;
  style.wordWrap = true;
  return style;
}

}  // namespace

bool AdOverlay::closeShown() const {
  return format == AdFormat::Rewarded ? rewarded_ : elapsed_ >= creative.closeDelay;
}

int AdOverlay::secondsLeft() const {
  // With a rewardSeconds of 5 and 3.2 elapsed, 1.8 rounds up to 2; the max keeps an overrun from
  // giving a negative count.
  return static_cast<int>(std::ceil(std::max(creative.rewardSeconds - elapsed_, 0.0f)));
}

AdService* AdOverlay::Service() const {
  AdService& service = AdService::Get();
  return service.showingAd() == adId ? &service : nullptr;
}

std::string AdOverlay::CountdownText() const {
  std::string text = creative.countdownText;
  const std::string mark = "{seconds}";
  // Only the first mark is replaced, and a text without one is shown as it stands.
  if (auto at = text.find(mark); at != std::string::npos)
    text.replace(at, mark.size(), std::to_string(secondsLeft()));
  return text;
}

void AdOverlay::Update() {
  const Engine* engine = gameObject() ? gameObject()->engine() : nullptr;
  if (!engine) return;
  elapsed_ += engine->unscaledDeltaTime();
  if (format != AdFormat::Rewarded || rewarded_ || elapsed_ < creative.rewardSeconds) return;
  // Set even when the service has moved on, so the reward is asked for at most once; it also
  // brings up the close control and hides the countdown.
  rewarded_ = true;
  if (AdService* service = Service()) service->GrantReward();
}

void AdOverlay::OnGUI() {
  Engine* engine = gameObject() ? gameObject()->engine() : nullptr;
  if (!engine) return;
  Gui& gui = engine->gui();
  gui.depth = kDepth;
  gui.matrix =
      Gui::ScaleMatrix({engine->screenWidth() / kWidth, engine->screenHeight() / kHeight, 1.0f});
  const Rect screen{0, 0, kWidth, kHeight};
  gui.DrawTexture(screen, creative.background, ScaleMode::ScaleAndCrop);
  if (!creative.image.empty())
    gui.DrawTexture({340, 100, 600, 390}, creative.image, ScaleMode::ScaleToFit);
  if (!creative.title.empty()) {
    gui.Label(
        {140, 510, 1000, 70}, creative.title,
        TextStyle("adTitle", TextAnchor::MiddleCenter, creative.titleFontSize, creative.textColor));
  }
  if (!creative.body.empty()) {
    gui.Label(
        {140, 590, 1000, 130}, creative.body,
        TextStyle("adBody", TextAnchor::UpperCenter, creative.bodyFontSize, creative.textColor));
  }
  if (format == AdFormat::Rewarded && !rewarded_) {
    gui.Label({940, 30, 300, 60}, CountdownText(),
              TextStyle("adCountdown", TextAnchor::MiddleRight, creative.bodyFontSize,
                        creative.textColor));
  }
  const GuiStyle plain = MakeStyle("adControl", TextAnchor::MiddleCenter);
  if (closeShown() && gui.Button({1180, 20, 80, 80}, creative.closeImage, plain)) {
    if (AdService* service = Service()) service->EndShowing(ShowEnd::Closed);
    // A closing tap stops here, so it can't count as a click on the ad too.
    return;
  }
  // Last, so the close control takes its taps first; drawn clear, over everything.
  if (gui.Button(screen, Asset{"texture/clear"}, plain)) {
    if (AdService* service = Service()) service->ClickShowing();
  }
}

}  // namespace cw
