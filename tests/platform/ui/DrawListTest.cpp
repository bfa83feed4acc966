#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Theme.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiDrawing.h"

namespace cw {
namespace {

// A widget the engine has never heard of: a bar lit up to `level`, drawn by clipping a full
// quad. With `leak` it forgets to pop its clip.
class LevelBar : public Widget {
 public:
  Color color = Color::White();
  float level = 1.0f;
  bool leak = false;

  void Describe(DrawList& out, const DrawContext& context) const override {
    Rect r = ScreenRect(context.screenWidth, context.screenHeight);
    out.PushClip({r.x, r.y, r.width * level, r.height});
    out.Quad(r, "texture/white", color);
    if (!leak) out.PopClip();
  }

  static void Reflect(TypeBuilder<LevelBar>& t) {
    t.Field("color", &LevelBar::color)
        .Field("level", &LevelBar::level)
        .Field("leak", &LevelBar::leak);
    ReflectLayout(t);
  }
};

// Puts a theme in force for one test and the one before it back afterwards.
class ThemeInUse {
 public:
  explicit ThemeInUse(Theme theme) : saved_(Theme::Current()) { Theme::Use(std::move(theme)); }
  ~ThemeInUse() { Theme::Use(saved_); }

 private:
  Theme saved_;
};

class DrawListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    TypeRegistry::Add<LevelBar>("DrawListTestLevelBar");
  }

  void Build(const std::string& text) {
    std::string error;
    auto contents = loader.BuildFromText("Widgets", text, "widgets.json", &error);
    ASSERT_TRUE(contents) << error;
    engine.SwitchTo(std::move(contents));
  }

  DrawList Collect(const DrawContext& context) {
    DrawList list;
    UiDrawing::CollectWidgets(engine, context, list);
    return list;
  }
  DrawList Collect() { return Collect(DrawContext::For(engine)); }

  template <class T>
  T* Add(const char* name) {
    return engine.CreateObject(name)->AddComponent<T>();
  }

  SceneLoader loader{{}};
  Engine engine;
};

// The new widget is placed by a scene file like any other and its items land in scene order
// among the engine's widgets; an inactive object or a switched-off component draws nothing.
TEST_F(DrawListTest, ANewWidgetTypeDrawsInSceneOrderWithoutTheRendererKnowingIt) {
  Build(R"({"objects": [
    {"name": "Back", "components": [{"type": "Image", "rect": [0, 0, 1280, 800]}]},
    {"name": "Bar", "components": [{"type": "DrawListTestLevelBar", "level": 0.25,
      "color": [1, 0, 0, 1], "rect": [100, 200, 400, 40]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "DrawListTestLevelBar",
      "rect": [0, 0, 10, 10]}]},
    {"name": "Title", "components": [{"type": "Label", "text": "GO", "rect": [0, 0, 100, 50]}]}
  ]})");
  DrawList list = Collect();
  using K = DrawItem::Kind;
  std::vector<K> kinds;
  for (const DrawItem& item : list.items()) kinds.push_back(item.kind);
  ASSERT_EQ(kinds, (std::vector<K>{K::Quad, K::PushClip, K::Quad, K::PopClip, K::Text}));
  EXPECT_EQ(list.items()[1].rect, (Rect{100, 200, 100, 40}));
  EXPECT_EQ(list.items()[2].rect, (Rect{100, 200, 400, 40}));
  EXPECT_EQ(list.items()[2].color, (Color{1, 0, 0, 1}));

  engine.FindPath("Bar")->GetComponent<LevelBar>()->SetEnabled(false);
  EXPECT_EQ(Collect().items().size(), 2u) << "a switched-off widget still drew";
}

// One widget's forgotten pop must not clip every widget after it.
TEST_F(DrawListTest, AClipLeftOpenIsClosedBeforeTheNextWidget) {
  auto* leaky = Add<LevelBar>("Leaky");
  leaky->leak = true;
  leaky->level = 0.1f;
  Add<Image>("After")->rect = {0, 0, 50, 50};
  DrawList list = Collect();
  std::size_t open = 0;
  for (const DrawItem& item : list.items()) {
    if (item.kind == DrawItem::Kind::PushClip) ++open;
    if (item.kind == DrawItem::Kind::PopClip) --open;
    if (item.kind == DrawItem::Kind::Quad && item.rect == Rect{0, 0, 50, 50}) {
      EXPECT_EQ(open, 0u) << "the image after the leaky widget is still clipped";
    }
  }
  EXPECT_EQ(open, 0u);
  EXPECT_EQ(list.clipDepth(), 0u);
}

// Toggle and Slider take their look from the theme in force: changing the accent and the
// track changes what they draw, and nothing else of theirs.
TEST_F(DrawListTest, ThemeChangesWhatTogglesAndSlidersDraw) {
  auto* toggle = Add<Toggle>("Sound");
  toggle->rect = {0, 0, 40, 40};
  toggle->SetValue(true);
  auto* slider = Add<Slider>("Volume");
  slider->rect = {0, 100, 200, 20};
  slider->SetValue(0.5f);

  auto describe = [&](Color accent, Color track) {
    Theme theme;
    theme.accent = accent;
    theme.slider.track = track;
    ThemeInUse scope(theme);
    return Collect().items();
  };
  const Color red = {1, 0, 0, 1}, green = {0, 1, 0, 1}, grey = {0.3f, 0.3f, 0.3f, 1};
  std::vector<DrawItem> a = describe(red, grey), b = describe(green, {0, 0, 0, 1});
  // The box and check of the toggle, then the slider's track, fill and knob.
  ASSERT_EQ(a.size(), 5u);
  ASSERT_EQ(b.size(), 5u);
  EXPECT_NE(a[0].texture, b[0].texture) << "the toggle's border ignores the accent";
  EXPECT_NE(a[1].texture, b[1].texture) << "the check ignores the accent";
  EXPECT_NE(a[1].texture.find(ColorText(red)), std::string::npos) << a[1].texture;
  EXPECT_EQ(a[2].color, grey);
  EXPECT_EQ(a[3].color, red) << "the slider's fill is not the accent";
  EXPECT_EQ(b[3].color, green);
  EXPECT_EQ(a[3].rect.width, a[2].rect.width * 0.5f) << "the fill does not follow the value";
  EXPECT_EQ(a[4].texture, b[4].texture);
  EXPECT_EQ(a[4].color, b[4].color);

  // A picture of its own on the object stands in for the toggle's look.
  toggle->gameObject()->AddComponent<Image>()->rect = toggle->rect;
  ThemeInUse scope{Theme{}};
  EXPECT_EQ(Collect().items().size(), 4u);
}

// A picture on a button's object takes the button's tint: pressed while the pointer that
// went down on it is still on it, the disabled tint when the button cannot be clicked.
TEST_F(DrawListTest, PicturesTakeTheirButtonsTint) {
  auto* image = Add<Image>("Play");
  image->rect = {100, 100, 200, 100};
  image->color = {1, 0.5f, 1, 1};
  auto* button = image->gameObject()->AddComponent<Button>();
  button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
  button->disabledColor = {1, 1, 1, 0.25f};
  struct Case {
    const char* what;
    Vector2 press, pointer;
    bool down, enabled;
    Color expected;
  };
  const Case cases[] = {
      {"idle", {150, 150}, {150, 150}, false, true, {1, 0.5f, 1, 1}},
      {"held on it", {150, 150}, {160, 150}, true, true, {0.5f, 0.25f, 0.5f, 1}},
      {"pressed elsewhere", {10, 10}, {150, 150}, true, true, {1, 0.5f, 1, 1}},
      {"slid off", {150, 150}, {10, 10}, true, true, {1, 0.5f, 1, 1}},
      {"disabled", {150, 150}, {150, 150}, false, false, {1, 0.5f, 1, 0.25f}},
  };
  for (const Case& c : cases) {
    button->isEnabled = c.enabled;
    DrawContext context = DrawContext::For(engine);
    context.pressPosition = c.press;
    context.pointer = c.pointer;
    context.pointerDown = c.down;
    DrawList list = Collect(context);
    ASSERT_EQ(list.items().size(), 1u) << c.what;
    EXPECT_EQ(list.items()[0].color, c.expected) << c.what;
  }
}

// The caret sits one pixel after the typed text, as wide as the measure says the text is,
// and blinks on the wall clock at the theme's pace.
TEST_F(DrawListTest, TheCaretFollowsTheMeasuredTextAndBlinks) {
  auto* label = Add<Label>("Name");
  label->rect = {100, 100, 400, 40};
  label->fontSize = 20;
  label->alignment = Anchor::Left;
  auto* input = label->gameObject()->AddComponent<TextInput>();
  input->label = label;
  label->text = "Ada";
  ASSERT_TRUE(input->Focus());
  std::vector<std::pair<std::string, int>> asked;
  DrawContext context = DrawContext::For(engine, [&](const std::string& text, int size) {
    asked.emplace_back(text, size);
    return 37;
  });
  struct Case {
    double realtime;
    bool shown;
  };
  for (const Case c : {Case{0.2, true}, Case{0.7, false}, Case{1.1, true}}) {
    context.realtime = c.realtime;
    DrawList list = Collect(context);
    // The label's text, then the caret.
    ASSERT_EQ(list.items().size(), c.shown ? 2u : 1u) << c.realtime;
    if (!c.shown) continue;
    const DrawItem& caret = list.items()[1];
    EXPECT_FLOAT_EQ(caret.rect.x, 100 + 37 + 1);
    EXPECT_FLOAT_EQ(caret.rect.y, 100 + (40 - 20) * 0.5f);
    EXPECT_EQ(caret.color, label->color);
  }
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back(), (std::pair<std::string, int>{"Ada", 20}));

  Theme steady;
  steady.caret.blinkSeconds = 0;
  ThemeInUse scope(steady);
  context.realtime = 0.7;
  EXPECT_EQ(Collect(context).items().size(), 2u) << "a caret that never blinks went out";
}

// A label asked to shrink keeps its size while the text fits, comes down just enough when it
// does not, and stops at half the size (wrapping from there); one not asked never shrinks.
TEST_F(DrawListTest, AShrinkingLabelFitsItsWidthDownToHalfItsSize) {
  auto* label = Add<Label>("Name");
  label->rect = {0, 0, 300, 40};
  label->fontSize = 30;
  // Ten pixels a character at size 30, in proportion below.
  DrawContext context = DrawContext::For(engine, [](const std::string& text, int size) {
    return static_cast<int>(text.size()) * size / 3;
  });
  struct Case {
    const char* text;
    bool shrink;
    int size;
  };
  for (const Case c :
       {Case{"Ada Lovelace", true, 30}, Case{"Captain Copperwave The Third Of The Docks", true, 22},
        Case{"Captain Copperwave The Third Of The Docks And The Dunes Beyond Them", true, 15},
        Case{"Captain Copperwave The Third Of The Docks", false, 30}}) {
    label->text = c.text;
    label->shrinkToFit = c.shrink;
    DrawList list = Collect(context);
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_EQ(list.items()[0].size, c.size) << c.text;
    EXPECT_EQ(label->PixelSize(context), c.size) << "the caret measures with the drawn size";
  }
}

// The immediate-mode pass: a box or button whose style has no background gets the theme's
// panel, text without a size gets the theme's, and each draw keeps its own matrix.
TEST_F(DrawListTest, GuiDrawsTakeTheThemesPanelsAndTextSize) {
  Theme theme;
  theme.guiBox = {{0, 0, 1, 1}, 3.0f};
  theme.guiButton = {{1, 0, 0, 1}, 4.0f, 2.0f, {1, 1, 1, 1}};
  theme.guiFontSize = 21;
  GuiDraw box;
  box.kind = GuiDraw::Kind::Box;
  box.text = "Paused";
  GuiDraw button = box;
  button.kind = GuiDraw::Kind::Button;
  button.matrix = Gui::ScaleMatrix({2, 2, 1});
  GuiDraw styled = button;
  styled.texture = Asset{"texture/red"};
  styled.fontSize = 30;

  DrawList list;
  UiDrawing::DescribeGui({box, button, styled}, theme, list);
  std::vector<std::string> textures;
  std::vector<int> sizes;
  for (const DrawItem& item : list.items()) {
    if (item.kind == DrawItem::Kind::Quad) textures.push_back(item.texture);
    if (item.kind == DrawItem::Kind::Text) sizes.push_back(item.size);
  }
  EXPECT_EQ(textures, (std::vector<std::string>{theme.guiBox.TextureId(),
                                                theme.guiButton.TextureId(), "texture/red"}));
  EXPECT_EQ(sizes, (std::vector<int>{21, 21, 30}));
  // The box at the identity, the buttons through their matrix, then back to the identity.
  std::vector<Matrix4> matrices;
  for (const DrawItem& item : list.items())
    if (item.kind == DrawItem::Kind::Matrix) matrices.push_back(list.matrix(item.matrix));
  EXPECT_EQ(matrices, (std::vector<Matrix4>{button.matrix, Matrix4(1.0f)}));
}

}  // namespace
}  // namespace cw
