#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/AssetName.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/Png.h"
#include "platform/render/TextureBuilder.h"
#include "platform/ui/Theme.h"
#include "support/PngReader.h"  // the test reader beside this file

namespace cw {
namespace {

// The renderer culls clockwise-from-outside faces away; a triangle wound the other way is a
// hole in the model. Every triangle's winding must agree with the normals of its corners.
TEST(MeshBuilderTest, EveryTriangleWindsOutwards) {
  const char* ids[] = {
      "mesh/box",
      "mesh/box?x=4&y=0.5&z=2",
      "mesh/cylinder?segments=5",
      "mesh/sphere?segments=7&rings=3",
      "mesh/plane?cells=3",
      "mesh/quad",
      "mesh/ribbon?points=0,0,0;10,0,0;10,0,10;0,0,10&width=2&closed",
      "mesh/ribbon?points=0,0,0;0,0,5;3,1,9&width=1.5",
  };
  for (const char* id : ids) {
    bool known = false;
    MeshData m = BuildMesh(id, &known);
    ASSERT_TRUE(known) << id;
    ASSERT_FALSE(m.indices.empty()) << id;
    ASSERT_EQ(m.indices.size() % 3, 0u) << id;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      ASSERT_LT(m.indices[i + 2], m.vertices.size()) << id;
      const MeshVertex& a = m.vertices[m.indices[i]];
      const MeshVertex& b = m.vertices[m.indices[i + 1]];
      const MeshVertex& c = m.vertices[m.indices[i + 2]];
      Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
      if (glm::length(face) < 1e-6f) continue;  // the slivers of a sphere's poles have no area
      Vector3 normal = a.normal + b.normal + c.normal;
      ASSERT_GT(glm::dot(face, normal), 0.0f) << id << ": triangle " << i / 3 << " winds inwards";
    }
  }
}

TEST(MeshBuilderTest, BoundsHoldTheWholeMesh) {
  MeshData m = BuildMesh("mesh/ribbon?points=0,0,0;20,0,0;20,0,20&width=4");
  for (const MeshVertex& v : m.vertices)
    EXPECT_LE(glm::distance(v.position, m.boundsCenter), m.boundsRadius + 1e-4f);
}

// Repeated points and too few points must not give a ribbon that folds or NaNs.
TEST(MeshBuilderTest, RibbonSurvivesDegenerateCurves) {
  struct Case {
    const char* name;
    std::vector<Vector3> points;
    bool empty;
  };
  const Case cases[] = {
      {"no points", {}, true},
      {"one point", {{1, 0, 1}}, true},
      {"the same point twice", {{1, 0, 1}, {1, 0, 1}}, true},
      {"a repeated middle point", {{0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {5, 0, 5}}, false},
      {"straight up", {{0, 0, 0}, {0, 5, 0}}, false},
  };
  for (const Case& c : cases) {
    MeshData m = meshes::Ribbon(c.points, 2.0f);
    EXPECT_EQ(m.vertices.empty(), c.empty) << c.name;
    for (const MeshVertex& v : m.vertices) {
      ASSERT_FALSE(glm::any(glm::isnan(v.position))) << c.name;
      ASSERT_FALSE(glm::any(glm::isnan(v.normal))) << c.name;
    }
  }
}

TEST(MeshBuilderTest, UnknownMeshesStandInAsABox) {
  bool known = true;
  MeshData m = BuildMesh("mesh/Car_Body_LOD0", &known);
  EXPECT_FALSE(known);
  EXPECT_EQ(m.vertices.size(), BuildMesh("mesh/box").vertices.size());
}

// Puts a theme in force for one test and the one before it back afterwards.
class ThemeInUse {
 public:
  explicit ThemeInUse(Theme theme) : saved_(Theme::Current()) { Theme::Use(std::move(theme)); }
  ~ThemeInUse() { Theme::Use(saved_); }

 private:
  Theme saved_;
};

constexpr Color kGameCopper = {0.85f, 0.48f, 0.25f, 1};

TEST(AssetNameTest, ParametersAndColours) {
  // A game's palette comes with its theme; the engine's own names still mean what they say.
  Theme game;
  game.colors = {{"copper", kGameCopper}, {"red", {0, 0, 1, 1}}};
  ThemeInUse scope(game);
  struct Case {
    std::string text;
    std::optional<Color> color;
  };
  const Case cases[] = {
      {"1,0,0", Color{1, 0, 0, 1}},
      {"0.5,0.25,0,0.5", Color{0.5f, 0.25f, 0, 0.5f}},
      {"#ff8000", Color{1, 128 / 255.0f, 0, 1}},
      {"#00000080", Color{0, 0, 0, 128 / 255.0f}},
      {"copper", kGameCopper},
      {"red", NamedColors().at("red")},
      {"bronze", std::nullopt},
      {"1,0", std::nullopt},
      {"1,0,x", std::nullopt},
      {"#ff80", std::nullopt},
      {"#gg0000", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<Color> got = ParseColor(c.text);
    ASSERT_EQ(got.has_value(), c.color.has_value()) << c.text;
    if (got) {
      EXPECT_NEAR(got->r, c.color->r, 1e-3f) << c.text;
      EXPECT_NEAR(got->g, c.color->g, 1e-3f) << c.text;
      EXPECT_NEAR(got->b, c.color->b, 1e-3f) << c.text;
      EXPECT_NEAR(got->a, c.color->a, 1e-3f) << c.text;
    }
  }
  AssetName a = AssetName::Parse("texture/icon/star?color=red&size=abc&closed");
  EXPECT_EQ(a.kind, "texture");
  EXPECT_EQ(a.name, "icon/star");
  EXPECT_EQ(a.Int("size", 64), 64) << "a bad number keeps the default";
  EXPECT_TRUE(a.Bool("closed", false));
  EXPECT_EQ(a.ColorParam("color", Color::White()), NamedColors().at("red"));
}

// Found by fuzzing: "texture/panel?radius=nan" turned a NaN into the panel's border in pixels,
// which has no integer. A number that is no finite float keeps the default, everywhere.
TEST(AssetNameTest, NumbersThatAreNoFiniteFloatKeepTheDefault) {
  for (const char* text : {"nan", "-nan", "inf", "-inf", "infinity", "1e39", "-1e39"}) {
    SCOPED_TRACE(text);
    AssetName a = AssetName::Parse(std::string("texture/panel?radius=") + text);
    EXPECT_EQ(a.Float("radius", 12.0f), 12.0f);
    EXPECT_FALSE(ParseColor(std::string("1,0,") + text));
    EXPECT_TRUE(ParsePoints(std::string("0,0,0;1,") + text + ",0").empty());
    TextureData panel = BuildTexture(std::string("texture/panel?size=64&radius=") + text);
    EXPECT_EQ(panel.border, BuildTexture("texture/panel?size=64").border);
    EXPECT_EQ(BuildMesh(std::string("mesh/box?x=") + text).boundsRadius,
              BuildMesh("mesh/box").boundsRadius);
  }
  EXPECT_EQ(AssetName::Parse("mesh/box?x=3.4e38").Float("x", 1.0f), 3.4e38f);
}

// Without the game's theme its colour names are unknown to the engine, and the textures and
// materials named after them follow the theme in force.
TEST(AssetNameTest, GameColourNamesFollowTheTheme) {
  {
    ThemeInUse engine{Theme{}};
    EXPECT_FALSE(ParseColor("copper"));
    bool known = true;
    BuildMaterial("material/copper", &known);
    EXPECT_FALSE(known);
  }
  Theme game;
  game.colors = {{"copper", kGameCopper}};
  ThemeInUse scope(game);
  EXPECT_EQ(*ParseColor("copper"), kGameCopper);
  EXPECT_EQ(BuildMaterial("material/copper").color, kGameCopper);
  Color solid = BuildTexture("texture/copper").image.At(3, 3);  // eight bits a channel
  EXPECT_NEAR(solid.r, kGameCopper.r, 0.5f / 255);
  EXPECT_NEAR(solid.g, kGameCopper.g, 0.5f / 255);
  EXPECT_NEAR(solid.b, kGameCopper.b, 0.5f / 255);
}

TEST(TextureBuilderTest, AnIconAddedAboveTheEngineIsDrawnAndANameIsTakenOnce) {
  EXPECT_TRUE(AddIconShape("test-square", [](Vector2 p) { return SdBox(p, {0.5f, 0.5f}); }));
  bool known = false;
  TextureData square = BuildTexture("texture/icon/test-square?size=64", &known);
  EXPECT_TRUE(known);
  EXPECT_NEAR(square.image.At(32, 32).a, 1.0f, 1e-3f);
  EXPECT_NEAR(square.image.At(4, 4).a, 0.0f, 1e-3f);
  // A name already known keeps its first shape, the engine's own included.
  EXPECT_FALSE(AddIconShape("test-square", [](Vector2) { return -1.0f; }));
  EXPECT_NEAR(BuildTexture("texture/icon/test-square?size=64").image.At(4, 4).a, 0.0f, 1e-3f);
  EXPECT_FALSE(AddIconShape("star", [](Vector2) { return -1.0f; }));
  EXPECT_NEAR(BuildTexture("texture/icon/star?size=64").image.At(1, 1).a, 0.0f, 1e-3f);
  EXPECT_FALSE(AddIconShape("test-empty", IconShape{}));
  BuildTexture("texture/icon/test-empty", &known);
  EXPECT_FALSE(known);
}

TEST(TextureBuilderTest, ShapesAndPanels) {
  // An icon is its colour where the shape is and clear around it.
  TextureData star = BuildTexture("texture/icon/star?color=yellow&size=64");
  EXPECT_NEAR(star.image.At(32, 34).a, 1.0f, 1e-3f);
  EXPECT_NEAR(star.image.At(1, 1).a, 0.0f, 1e-3f);
  for (const std::string& shape : IconShapes()) {
    bool known = false;
    BuildTexture("texture/icon/" + shape, &known);
    EXPECT_TRUE(known) << shape;
  }
  // A rounded panel is clear in its corners, solid at its edges' middles, and keeps its
  // corners from stretching.
  TextureData panel = BuildTexture("texture/panel?radius=16&size=64");
  EXPECT_LT(panel.image.At(0, 0).a, 0.05f);
  EXPECT_GT(panel.image.At(32, 0).a, 0.95f);
  EXPECT_GE(panel.border, 16);
  // Row 0 is the top: a vertical gradient starts with its first colour.
  TextureData g = BuildTexture("texture/gradient?from=white&to=black");
  EXPECT_GT(g.image.At(5, 0).r, 0.95f);
  EXPECT_LT(g.image.At(5, 63).r, 0.05f);
  bool known = true;
  TextureData unknown = BuildTexture("texture/garage_background", &known);
  EXPECT_FALSE(known);
  EXPECT_EQ(unknown.image.At(0, 0), Color::White());
}

TEST(MaterialTest, PresetsAndParameters) {
  MaterialDesc m = BuildMaterial("material/red?gloss=2&tiling=4,2&texture=checker");
  EXPECT_EQ(m.color, NamedColors().at("red"));
  EXPECT_EQ(m.gloss, 1.0f) << "gloss is kept within 0..1";
  EXPECT_EQ(m.tiling, Vector2(4, 2));
  EXPECT_EQ(m.texture, "texture/checker");
  EXPECT_LT(BuildMaterial("material/glass").color.a, 1.0f);
  bool known = true;
  BuildMaterial("material/CarPaint_Metallic", &known);
  EXPECT_FALSE(known);
}

// Stored deflate blocks hold at most 65535 bytes: sizes on and around that boundary are where
// a block header or the checksum goes wrong.
TEST(PngTest, RoundTripsAcrossDeflateBlockBoundaries) {
  struct Case {
    int width, height;
  };
  const Case cases[] = {{1, 1}, {3, 2}, {16383, 1}, {1, 16383}, {128, 128}, {641, 401}};
  for (const Case& c : cases) {
    Bitmap image(c.width, c.height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
      image.pixels[i] = static_cast<std::uint8_t>((i * 7919u) >> 3);
    std::string why;
    std::optional<Bitmap> back = testpng::Decode(EncodePng(image), &why);
    ASSERT_TRUE(back) << c.width << "x" << c.height << ": " << why;
    EXPECT_EQ(back->width, c.width);
    EXPECT_EQ(back->height, c.height);
    EXPECT_EQ(back->pixels, image.pixels) << c.width << "x" << c.height;
  }
}

TEST(PngTest, ChecksumsMatchTheKnownValues) {
  const std::string text = "123456789";
  const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
  EXPECT_EQ(Crc32(p, text.size()), 0xcbf43926u);
  EXPECT_EQ(Adler32(p, text.size()), 0x091e01deu);
  // Long runs of 0xff are where a sum that is not reduced in time overflows.
  std::vector<std::uint8_t> ones(1 << 20, 0xff);
  EXPECT_EQ(Adler32(ones.data(), ones.size()), testpng::SlowAdler(ones));
}

TEST(PngTest, AnUnwritablePathIsAnErrorNotACrash) {
  EXPECT_FALSE(WritePng("/no/such/folder/shot.png", Bitmap(2, 2)));
  EXPECT_FALSE(WritePng("/tmp/empty.png", Bitmap()));
}

}  // namespace
}  // namespace cw
