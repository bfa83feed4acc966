/*
 * Checks how a GUI skin travels from JSON text to drawn items. Parsing is tested first, with good
 * text and with faulty text, then the lookup of skin assets in a skins folder, and last the draw
 * list that comes from a GUI pass using a parsed skin. The good text, kSkin, is shared: it is
 * parsed directly, written to disk as an asset, and loaded into a component that draws with it, so
 * a change to it shows up in three tests.
 */
#include "platform/ui/GuiSkins.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UiDrawing.h"
#include "support/TempFolder.h"

namespace cw {
namespace {

// The order of the custom styles matters, because tests and StyledProbe read them by index: 0 is
// "title" and 1 is "note". The backgrounds are written in two forms on purpose, a plain string for
// the box and an object with an "asset" key for the note, and both must end up as the id of
// normalBackground.
constexpr const char* kSkin = R"({
  "box": { "background": "texture/panel?color=grey" },
  "customStyles": [
    { "name": "title", "fontSize": 40, "textColor": "orange", "alignment": "MiddleCenter" },
    { "name": "note", "textColor": [0.5, 0.25, 1, 0.5], "wordWrap": false,
      "background": { "asset": "texture/panel?color=blue" } }
  ]
})";

TEST(GuiSkinsTest, AFileGivesItsStylesOverTheDefaults) {
  GuiSkin skin;
  std::string why;
  ASSERT_TRUE(GuiSkins::Parse(kSkin, &skin, &why)) << why;
  ASSERT_EQ(skin.customStyles.size(), 2u);
  const GuiStyle& title = skin.customStyles[0];
  EXPECT_EQ(title.fontSize, 40);
  EXPECT_EQ(title.alignment, TextAnchor::MiddleCenter);
  // A colour name becomes four channels and is fully opaque; the drawing test below relies on the
  // same values.
  EXPECT_EQ(title.textColor, (Color{1.0f, 0.55f, 0.1f, 1.0f}));
  EXPECT_TRUE(title.wordWrap) << "text wraps unless a style says not";
  const GuiStyle& note = skin.Style("note");
  EXPECT_EQ(note.textColor, (Color{0.5f, 0.25f, 1.0f, 0.5f}));
  EXPECT_FALSE(note.wordWrap);
  EXPECT_EQ(note.normalBackground.id, "texture/panel?color=blue");
  EXPECT_EQ(note.fontSize, 0) << "the theme's size";
  EXPECT_EQ(skin.box.normalBackground.id, "texture/panel?color=grey");
  // The built-in style has its name although the JSON gives it none.
  EXPECT_EQ(skin.box.name, "box");
  EXPECT_EQ(skin.label.alignment, TextAnchor::UpperLeft) << "a style left out keeps its default";
}

TEST(GuiSkinsTest, AFaultNamesTheStyleAndTheKeyAndChangesNothing) {
  struct Case {
    std::string text;
    const char* error;
  };
  // Each error is the start of the expected message. Faults inside a style begin with where it
  // stands, and list positions count from 0: in the case with an empty first style and a bad
  // second one the message says customStyles[1]. The 10000 nested brackets go far beyond the limit
  // of 128 levels and must end in an error message rather than exhaust the stack.
  const Case cases[] = {
      {"[1, 2]", "a skin is a JSON object"},
      {"{\"label\": {", "the skin cannot be read: not valid JSON (at byte "},
      {"{\"customStyles\": " + std::string(10000, '[') + std::string(10000, ']') + "}",
       "the skin cannot be read: arrays and objects nest deeper than 128 levels"},
      {R"({"labels": {}})", "a skin has no key 'labels'"},
      {R"({"customStyles": {}})", "customStyles must be a list of styles"},
      {R"({"customStyles": [{"colour": "red"}]})", "customStyles[0]: has no key 'colour'"},
      {R"({"customStyles": [{}, {"fontSize": 12.5}]})",
       "customStyles[1]: 'fontSize' must be a whole number of pixels from 0 to 1000"},
      {R"({"label": {"textColor": [1, 0, 2]}})", "label: 'textColor' channels run from 0 to 1"},
      {R"({"label": {"textColor": "mauvish"}})", "label: 'textColor' is no colour: \"mauvish\""},
      {R"({"button": {"alignment": "Centre"}})", "button: 'alignment' must be one of UpperLeft"},
      {R"({"box": {"background": "mesh/box"}})",
       "box: 'background' must be a texture asset, as in \"texture/panel\""},
      {R"({"box": 3})", "box: must be an object"},
  };
  for (const Case& c : cases) {
    GuiSkin skin;
    // A value the defaults would not give, so that a failed Parse which resets or partly fills the
    // skin is noticed.
    skin.label.fontSize = 7;
    std::string why;
    EXPECT_FALSE(GuiSkins::Parse(c.text, &skin, &why)) << c.text;
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test. The tail of a message, such as the byte position of a JSON fault, is free to vary.
    EXPECT_EQ(why.rfind(c.error, 0), 0u) << c.text << " gave: " << why;
    EXPECT_EQ(skin.label.fontSize, 7) << c.text;
  }
}

TEST(GuiSkinsTest, ASkinAssetIsReadOnceFromTheSkinsFolder) {
  test_support::TempFolder assets{"cw-skins"};
  std::filesystem::create_directories(assets / "skins");
  // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
  // closed before Find reads it.
  std::ofstream(assets / "skins" / "Panel.json") << kSkin;
  std::ofstream(assets / "skins" / "Broken.json") << R"({"label": 1})";
  SceneLoader loader{{assets.str()}};
  Engine engine;
  engine.SetSceneSource(&loader);
  // Skins are kept outside the engine, so the test forgets them before it starts and again at its
  // end; otherwise a "skin/Panel" from elsewhere could answer here, or this one could answer
  // later.
  GuiSkins::Forget();

  std::string why;
  const GuiSkin* skin = GuiSkins::Find(engine, Asset{"skin/Panel"}, &why);
  ASSERT_NE(skin, nullptr) << why;
  EXPECT_EQ(skin->customStyles.size(), 2u);
  // The file now holds an empty skin. Getting the same pointer back shows that the second Find did
  // not read it again.
  std::ofstream(assets / "skins" / "Panel.json") << "{}";
  EXPECT_EQ(GuiSkins::Find(engine, Asset{"skin/Panel"}, &why), skin) << "kept for the run";

  struct Case {
    const char* asset;
    std::string error;
  };
  // The three stages at which a lookup can fail: no such file, an id that is not a skin, and a
  // file that does not parse. In the last case the parser's message follows the path of the file.
  const Case faults[] = {
      {"skin/Missing", "no skin file for 'skin/Missing' (skins/Missing.json)"},
      {"texture/Panel", "'texture/Panel' is no skin asset (skin/<Name>)"},
      {"skin/Broken", (assets / "skins" / "Broken.json").string() + ": label: must be an object"},
  };
  for (const Case& c : faults) {
    EXPECT_EQ(GuiSkins::Find(engine, Asset{c.asset}, &why), nullptr) << c.asset;
    EXPECT_EQ(why, c.error);
  }
  GuiSkins::Forget();
}

// Draws a label and a box in a skin's styles, under a half-transparent GUI colour.
class StyledProbe : public Component {
 public:
  // Must hold at least two custom styles before the first frame, since OnGUI indexes them without
  // a check.
  GuiSkin skin;
  void OnGUI() override {
    Gui& gui = Gui::Current();
    gui.color = {1, 1, 1, 0.5f};
    gui.Label({10, 20, 300, 40}, "Title", skin.customStyles[0]);
    gui.Box({10, 80, 300, 200}, "Note", skin.customStyles[1]);
  }
};

TEST(GuiSkinsTest, StyledTextIsDrawnInTheStylesColourSizeAndWrap) {
  TypeRegistry::Add<StyledProbe>("GuiSkinsStyledProbe");
  Engine engine;
  auto* probe = static_cast<StyledProbe*>(engine.CreateObject("Probe")->AddComponent(
      TypeRegistry::Create(*TypeRegistry::Find("GuiSkinsStyledProbe"))));
  std::string why;
  ASSERT_TRUE(GuiSkins::Parse(kSkin, &probe->skin, &why)) << why;
  // One frame runs the probe's OnGUI; the pass it leaves behind is what DescribeGui turns into
  // draw items below.
  engine.Frame();

  DrawList list;
  UiDrawing::DescribeGui(engine.gui().lastPass(), Theme{}, list);
  std::vector<DrawItem> texts, quads;
  for (const DrawItem& item : list.items()) {
    if (item.kind == DrawItem::Kind::Text) texts.push_back(item);
    if (item.kind == DrawItem::Kind::Quad) quads.push_back(item);
  }
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "Title");
  EXPECT_EQ(texts[0].size, 40);
  // The style's colour is multiplied by the GUI colour, white at alpha 0.5: the opaque title comes
  // out at 0.5, and the note, already at 0.5, at 0.25.
  EXPECT_EQ(texts[0].color, (Color{1.0f, 0.55f, 0.1f, 0.5f}));
  EXPECT_TRUE(texts[0].wrap);
  EXPECT_EQ(texts[0].alignment, (Vector2{0.5f, 0.5f}));
  EXPECT_EQ(texts[1].color, (Color{0.5f, 0.25f, 1.0f, 0.25f}));
  EXPECT_FALSE(texts[1].wrap);
  // The note sets no font size, so its style holds 0 and the theme's size is used.
  EXPECT_EQ(texts[1].size, Theme{}.guiFontSize);
  // The label has no background of its own; the box has its style's rather than the theme's.
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].texture, "texture/panel?color=blue");
}

}  // namespace
}  // namespace cw
