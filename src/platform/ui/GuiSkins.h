#pragma once

#include <string>

#include "platform/base/Asset.h"
#include "platform/ui/Gui.h"

namespace cw {

class Engine;

// GUI skins as assets: "skin/Briefing" is the file skins/Briefing.json in the asset folders of
// the engine's scene loader (searched in their order, as scenes are), so scene files name a
// skin as they name any asset ({"asset": "skin/Briefing"}). A file is read the first time a
// screen asks for it and kept for the rest of the run, so a screen may hold the pointer.
//
// The file: {"label": STYLE, "button": STYLE, "box": STYLE, "customStyles": [STYLE, ...]}, every
// key optional; a STYLE is {"name", "fontSize" (0: the theme's), "textColor" ([r, g, b, a] or a
// colour name, the theme's included), "alignment" ("UpperLeft" ... "LowerRight"),
// "background" and "activeBackground" (texture assets), "wordWrap"}, every key optional.
// Unknown keys are faults, so that a misspelt key does not silently keep its default.
class GuiSkins {
 public:
  // The skin, or null with the reason (no such file, or a fault in it, with the file named).
  static const GuiSkin* Find(const Engine& engine, const Asset& skin, std::string* error);
  // A skin from a file's text; on a fault `out` is left as it was and `error` names the style
  // and the key.
  static bool Parse(const std::string& text, GuiSkin* out, std::string* error);
  // Drops every skin read so far (a test that writes a skin file again).
  static void Forget();
};

}  // namespace cw
