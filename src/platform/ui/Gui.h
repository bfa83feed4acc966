#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/base/Asset.h"
#include "platform/base/Math.h"

namespace cw {

class Component;
class Input;

enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// How a label, box or button looks: its background picture (none: the theme's panel for boxes
// and buttons, nothing for labels), its text's colour (tinted by the GUI colour), size,
// alignment and whether long lines wrap at the rectangle's width.
struct GuiStyle {
  std::string name;
  Asset normalBackground;
  Asset activeBackground;
  Color textColor = Color::White();
  int fontSize = 0;  // 0: the skin's default
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = true;
};

inline GuiStyle MakeStyle(std::string name, TextAnchor alignment) {
  GuiStyle s;
  s.name = std::move(name);
  s.alignment = alignment;
  return s;
}

// A set of styles: the three the GUI uses when a call names none, and the skin's own named
// ones, which a screen picks by name or by number (`customStyles[3]`). Skins are assets
// (`skin/<Name>`, read by GuiSkins from skins/<Name>.json).
struct GuiSkin {
  GuiStyle label = MakeStyle("label", TextAnchor::UpperLeft);
  GuiStyle button = MakeStyle("button", TextAnchor::MiddleCenter);
  GuiStyle box = MakeStyle("box", TextAnchor::UpperCenter);
  std::vector<GuiStyle> customStyles;
  // A custom style by name; the label style when there is none of that name.
  const GuiStyle& Style(const std::string& name) const;
};

// One thing drawn in a GUI pass, as the renderer draws it and the driver's "gui" reports it.
struct GuiDraw {
  enum class Kind { Texture, Label, Button, Box };
  Kind kind = Kind::Texture;
  Rect rect;              // as the component passed it, before the GUI matrix
  Matrix4 matrix{1.0f};   // the GUI matrix in force
  Rect screenRect;        // the rectangle's bounding box on the screen
  float rotation = 0.0f;  // degrees, from the matrix
  std::string text;
  Asset texture;
  ScaleMode scaleMode = ScaleMode::StretchToFill;
  std::string style;
  int fontSize = 0;
  TextAnchor alignment = TextAnchor::UpperLeft;
  Color textColor = Color::White();  // the style's; the text is drawn in color x textColor
  bool wordWrap = true;
  int depth = 0;
  Color color = Color::White();
  bool pressed = false;  // a button that reported a click in this pass
};

// The immediate-mode GUI: components call it from OnGUI. Each component's pass starts with an
// identity matrix, white colour and depth 0, as in the common engines; what is drawn is
// recorded (and kept for the driver) and drawn back to front by depth.
class Gui {
 public:
  // ---- state a component sets in its pass
  Matrix4 matrix{1.0f};
  Color color = Color::White();
  int depth = 0;
  const GuiSkin* skin = nullptr;

  void DrawTexture(Rect rect, const Asset& texture, ScaleMode mode = ScaleMode::StretchToFill);
  void Label(Rect rect, const std::string& text);
  void Label(Rect rect, const std::string& text, const GuiStyle& style);
  void Box(Rect rect, const std::string& text);
  void Box(Rect rect, const std::string& text, const GuiStyle& style);
  // True in the pass in which the pointer was released over the button after being pressed
  // over it, unless a button nearer the player took the release first.
  bool Button(Rect rect, const std::string& text);
  bool Button(Rect rect, const std::string& text, const GuiStyle& style);
  bool Button(Rect rect, const Asset& image);
  bool Button(Rect rect, const Asset& image, const GuiStyle& style);
  // Turns the GUI matrix by `degrees` about a screen point.
  void RotateAroundPivot(float degrees, Vector2 pivot);
  static Matrix4 ScaleMatrix(Vector3 scale);
  // The GUI of the running engine, for components' OnGUI.
  static Gui& Current();

  // ---- the engine's side
  void BeginPass(int screenWidth, int screenHeight, Input& input);
  void BeginComponent(const Component* component);
  void EndComponent(const Component* component);
  void EndPass();
  int DepthOf(const Component* component) const;
  void Forget(const Component* component);
  // The last finished pass, back to front.
  const std::vector<GuiDraw>& lastPass() const { return last_; }
  void ClearLastPass() { last_.clear(); }

 private:
  void Record(GuiDraw draw);
  bool Hit(Rect rect) const;
  bool DoButton(GuiDraw draw);

  Input* input_ = nullptr;
  int screenWidth_ = 1280;
  int screenHeight_ = 800;
  const Component* current_ = nullptr;
  std::map<const Component*, int> depths_;
  std::vector<GuiDraw> building_;
  std::vector<GuiDraw> last_;
  GuiSkin defaultSkin_;
};

}  // namespace cw
