/*
 * Records the GUI calls that components make during a pass and answers their button presses. The
 * order is BeginPass, then BeginComponent and EndComponent round one component's calls at a time,
 * then EndPass, which sorts the recorded draws by depth and makes them the list that lastPass
 * returns. The drawing calls end in Record, which stamps the matrix, depth and colour then in
 * force onto the draw, so a component must set these before it draws. Buttons also test the input
 * given to BeginPass, which is held only until EndPass.
 */
#include "platform/ui/Gui.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace cw {

const GuiStyle& GuiSkin::Style(const std::string& name) const {
  // Custom styles are searched first, so one named "button" hides the built-in, and of two with
  // the same name the first wins.
  for (const GuiStyle& s : customStyles)
    if (s.name == name) return s;
  if (name == "button") return button;
  if (name == "box") return box;
  return label;
}

Gui& Gui::Current() {
  // With no engine running, calls still land in a real object; its buttons report false while it
  // has no input.
  static Gui detached;
  Engine* engine = Engine::Current();
  return engine ? engine->gui() : detached;
}

Matrix4 Gui::ScaleMatrix(Vector3 scale) {
  return glm::scale(Matrix4(1.0f), scale);
}

// The product works right to left: pivot to the origin, turn, move back. With y down, 90 degrees
// about (100, 50) takes (110, 50) to (100, 60), which is clockwise on the screen.
void Gui::RotateAroundPivot(float degrees, Vector2 pivot) {
  // Applied in screen space, after what the matrix already does.
  Matrix4 m = glm::translate(Matrix4(1.0f), Vector3(pivot, 0.0f)) *
              glm::rotate(Matrix4(1.0f), degrees * math::kDeg2Rad, Vector3(0, 0, 1)) *
              glm::translate(Matrix4(1.0f), Vector3(-pivot, 0.0f));
  matrix = m * matrix;
}

void Gui::BeginPass(int screenWidth, int screenHeight, Input& input) {
  input_ = &input;
  screenWidth_ = screenWidth;
  screenHeight_ = screenHeight;
  building_.clear();
}

void Gui::BeginComponent(const Component* component) {
  current_ = component;
  matrix = Matrix4(1.0f);
  color = Color::White();
  depth = 0;
  skin = nullptr;
}

void Gui::EndComponent(const Component* component) {
  // Kept after the pass for DepthOf. The key is a bare address, so the entry stays until Forget
  // erases it.
  depths_[component] = depth;
  current_ = nullptr;
}

void Gui::EndPass() {
  // Back to front: the greatest depth first; within a depth, in the order drawn.
  std::stable_sort(building_.begin(), building_.end(),
                   [](const GuiDraw& a, const GuiDraw& b) { return a.depth > b.depth; });
  last_ = std::move(building_);
  building_.clear();
  input_ = nullptr;
}

int Gui::DepthOf(const Component* component) const {
  auto it = depths_.find(component);
  return it == depths_.end() ? 0 : it->second;
}

void Gui::Forget(const Component* component) {
  depths_.erase(component);
}

void Gui::Record(GuiDraw draw) {
  draw.matrix = matrix;
  draw.depth = depth;
  draw.color = color;
  Vector4 corners[4] = {
      matrix * Vector4(draw.rect.x, draw.rect.y, 0, 1),
      matrix * Vector4(draw.rect.x + draw.rect.width, draw.rect.y, 0, 1),
      matrix * Vector4(draw.rect.x, draw.rect.y + draw.rect.height, 0, 1),
      matrix * Vector4(draw.rect.x + draw.rect.width, draw.rect.y + draw.rect.height, 0, 1)};
  // All four corners count, since a turn can make any of them the extreme one: a 100 x 20
  // rectangle at the origin turned by 90 degrees gets the box {-20, 0, 20, 100}.
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vector4& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  draw.screenRect = {minX, minY, maxX - minX, maxY - minY};
  draw.rotation = std::atan2(matrix[0][1], matrix[0][0]) * math::kRad2Deg;
  building_.push_back(std::move(draw));
}

void Gui::DrawTexture(Rect rect, const Asset& texture, ScaleMode mode) {
  GuiDraw d;
  d.kind = GuiDraw::Kind::Texture;
  d.rect = rect;
  d.texture = texture;
  d.scaleMode = mode;
  Record(std::move(d));
}

void Gui::Label(Rect rect, const std::string& text) {
  Label(rect, text, skin ? skin->label : defaultSkin_.label);
}

namespace {
GuiDraw TextDraw(GuiDraw::Kind kind, Rect rect, const std::string& text, const GuiStyle& style) {
  GuiDraw d;
  d.kind = kind;
  d.rect = rect;
  d.text = text;
  d.style = style.name;
  d.fontSize = style.fontSize;
  d.alignment = style.alignment;
  d.textColor = style.textColor;
  d.wordWrap = style.wordWrap;
  d.texture = style.normalBackground;
  return d;
}
}  // namespace

void Gui::Label(Rect rect, const std::string& text, const GuiStyle& style) {
  Record(TextDraw(GuiDraw::Kind::Label, rect, text, style));
}

void Gui::Box(Rect rect, const std::string& text) {
  Box(rect, text, skin ? skin->box : defaultSkin_.box);
}

void Gui::Box(Rect rect, const std::string& text, const GuiStyle& style) {
  Record(TextDraw(GuiDraw::Kind::Box, rect, text, style));
}

bool Gui::Hit(Rect rect) const {
  if (!input_) return false;
  // The pointer is taken back through the matrix, so a turned or scaled button is tested against
  // its plain rectangle.
  Matrix4 inverse = glm::inverse(matrix);
  auto local = [&](Vector2 p) { return Vector2(inverse * Vector4(p, 0, 1)); };
  return rect.Contains(local(input_->pointerPosition())) &&
         rect.Contains(local(input_->pressPosition()));
}

bool Gui::DoButton(GuiDraw draw) {
  // The claim comes last, so a release that misses this button is left for others.
  bool pressed = input_ && input_->GetMouseButtonUp(0) && !input_->releaseClaimed() &&
                 Hit(draw.rect) && input_->ClaimRelease();
  draw.kind = GuiDraw::Kind::Button;
  draw.pressed = pressed;
  Record(std::move(draw));
  return pressed;
}

bool Gui::Button(Rect rect, const std::string& text) {
  return Button(rect, text, skin ? skin->button : defaultSkin_.button);
}

bool Gui::Button(Rect rect, const std::string& text, const GuiStyle& style) {
  return DoButton(TextDraw(GuiDraw::Kind::Button, rect, text, style));
}

bool Gui::Button(Rect rect, const Asset& image) {
  return Button(rect, image, skin ? skin->button : defaultSkin_.button);
}

bool Gui::Button(Rect rect, const Asset& image, const GuiStyle& style) {
  GuiDraw d;
  d.rect = rect;
  d.texture = image;
  d.style = style.name;
  return DoButton(std::move(d));
}

}  // namespace cw
