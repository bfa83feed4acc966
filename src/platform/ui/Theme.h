#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/base/Math.h"

namespace cw {

// A colour as the procedural asset names read it ("r,g,b,a", each the shortest text that reads
// back to the same float), for ids built from a theme.
std::string ColorText(Color color);

// A rounded panel texture: its colour is baked into the picture, so a tint still multiplies it.
struct PanelLook {
  Color color = Color::White();
  float radius = 12.0f;  // texture pixels of a 64-pixel panel
  float border = 0.0f;   // pixels; 0 for none
  Color borderColor = Color::Black();

  // The procedural texture's asset id ("texture/panel?...").
  std::string TextureId() const;
};

// How the engine's widgets and the immediate-mode GUI look, and the colour names a game adds
// to the procedural asset names. A plain value: a game fills one in and hands it to Use. The
// defaults are the engine's own neutral look.
struct Theme {
  // The one colour that marks what is chosen: a toggle's border and check, a slider's fill.
  Color accent = {0.32f, 0.56f, 0.9f, 1.0f};

  struct ToggleLook {
    float radius = 8.0f;
    float border = 3.0f;  // drawn in the accent
    Color fill = Color::White();
  } toggle;

  struct SliderLook {
    float radius = 6.0f;
    // The bar is this share of the slider's height, never thinner than minTrack pixels.
    float trackShare = 0.3f;
    float minTrack = 4.0f;
    Color track = {0.2f, 0.2f, 0.2f, 1.0f};
    Color knob = Color::White();
  } slider;

  struct CaretLook {
    float width = 0.08f;        // of the font size, at least a pixel
    float height = 1.15f;       // of the font size
    double blinkSeconds = 0.5;  // shown this long, then hidden as long; 0 never blinks
  } caret;

  // The immediate-mode GUI's panels where a style gives no background of its own.
  PanelLook guiBox = {{0.12f, 0.12f, 0.12f, 0.75f}, 6.0f};
  PanelLook guiButton = {{0.22f, 0.22f, 0.22f, 0.9f}, 6.0f, 1.0f, {0.58f, 0.58f, 0.58f, 1.0f}};
  // The GUI's text size where a style says 0.
  int guiFontSize = 16;
  // A TrueType file for all text; empty for DejaVu Sans. COPPERWAVE_FONT, where it is set,
  // wins over both, for a machine that lacks the file.
  std::string font;

  // Colour names the asset names may use besides the engine's own ("texture/icon/coin?color=
  // <name>", "material/<name>"). The engine's names win over these.
  std::map<std::string, Color> colors;

  // The theme in force. Set it on the main thread between frames, before anything is drawn
  // with it, usually once at start; drawing reads it every frame.
  static const Theme& Current();
  static void Use(Theme theme);
  // Grows with every Use, so that what was built from an older theme can be built again.
  static std::uint64_t version();
};

}  // namespace cw
