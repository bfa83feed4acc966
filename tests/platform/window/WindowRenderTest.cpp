/*
 * Renders small scenes through the engine into a window, reads the finished picture back as a
 * bitmap and checks the colours at chosen pixels. The fixture's helpers put cameras, meshes, a
 * light and immediate-mode steps into the engine; a frame is then run and captured, so scene
 * changes must come before that call. Small colour helpers turn the bitmap into something a test
 * can judge, with tolerances where shading or rounding may vary. Several tests move one object or
 * change the quality level between frames of the same scene. The last test stands apart: it takes
 * the display variables away and expects opening a window to fail.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/components/Camera.h"
#include "platform/components/Light.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Png.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Label.h"
#include "platform/window/Window.h"
#include "support/PngReader.h"  // the test reader beside this file
#include "support/WindowTest.h"

namespace cw {
namespace {

// The probe coordinates in the tests are written for this size, so SetUp checks the window against
// it first.
constexpr int kWidth = 640;
constexpr int kHeight = 400;

// Draws the textures it is given from OnGUI, each with its own matrix, depth and colour.
class GuiPainter : public Component {
 public:
  // The tests fill this by position, so the order of the fields matters: rectangle, texture,
  // depth, matrix, mode, colour.
  struct Step {
    Rect rect;
    std::string texture;
    int depth = 0;
    Matrix4 matrix{1.0f};
    ScaleMode mode = ScaleMode::StretchToFill;
    Color color = Color::White();
  };
  std::vector<Step> steps;

  void OnGUI() override {
    Gui& gui = Gui::Current();
    for (const Step& s : steps) {
      // Matrix, depth and colour are set anew for every step, so a step that leaves them at their
      // defaults takes nothing over from the one before.
      gui.matrix = s.matrix;
      gui.depth = s.depth;
      gui.color = s.color;
      gui.DrawTexture(s.rect, Asset{s.texture}, s.mode);
    }
  }
};

struct Rgb {
  int r, g, b;
};

// Pixels are four bytes each, rows from the top, and the fourth byte is dropped. For (5, 395) in a
// picture 640 wide the offset is (395 * 640 + 5) * 4 = 1011220. There is no bounds check: the
// caller keeps x and y inside the picture.
Rgb At(const Bitmap& image, int x, int y) {
  const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2]};
}

// The tolerance holds for each channel on its own, not for their sum. The default leaves room for
// rounding in the 3D picture; the GUI checks pass 0 or 2.
bool Near(Rgb a, Rgb b, int tolerance = 8) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// Wide limits, so that a red surface passes at different shades; the sky blue (26, 51, 153) fails
// on red and on blue.
bool Reddish(Rgb c) {
  return c.r > 120 && c.g < 70 && c.b < 70;
}

std::string Describe(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// The centre of the red pixels, or nothing when there are none.
std::optional<Vector2> RedCentre(const Bitmap& image) {
  // A fully red 640 by 400 picture sums to 81,792,000 in x, more than a float can count exactly,
  // so the sums are doubles.
  double sx = 0, sy = 0;
  long n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (Reddish(At(image, x, y))) {
        sx += x;
        sy += y;
        ++n;
      }
  // Returning here also keeps the division below from running with a count of zero.
  if (n == 0) return std::nullopt;
  return Vector2(static_cast<float>(sx / n), static_cast<float>(sy / n));
}

constexpr Color kSkyBlue = {0.1f, 0.2f, 0.6f, 1.0f};
// kSkyBlue times 255, rounded: 25.5 becomes 26, then 51 and 153. The clear colour is expected to
// reach the screen without any further conversion.
const Rgb kSkyBlueRgb = {26, 51, 153};

class WindowRenderTest : public test_support::WindowTest {
 protected:
  // The base class opens the window, so it goes first, and nothing below may touch window_ when
  // that did not succeed. The gui component is registered here, before a test adds one.
  void SetUp() override {
    WindowTest::SetUp();
    if (!Opened()) return;
    TypeRegistry::Add<GuiPainter>("GuiPainter");
    ASSERT_EQ(window_->drawableWidth(), kWidth);
    ASSERT_EQ(window_->drawableHeight(), kHeight);
  }

  // The rotation is left alone, so the camera looks along +z; the default viewport is the whole
  // screen.
  Camera* AddCamera(Vector3 position, Color clear = kSkyBlue, float depth = 0,
                    Rect viewport = {0, 0, 1, 1}) {
    GameObject* o = engine_->CreateObject("Camera");
    o->transform().localPosition = position;
    auto* cam = o->AddComponent<Camera>();
    cam->clearColor = clear;
    cam->depth = depth;
    cam->viewport = viewport;
    return cam;
  }

  MeshRenderer* AddMesh(Vector3 position, const std::string& material, Vector3 scale = {1, 1, 1},
                        const std::string& mesh = "mesh/box") {
    GameObject* o = engine_->CreateObject("Mesh");
    o->transform().localPosition = position;
    o->transform().localScale = scale;
    auto* mr = o->AddComponent<MeshRenderer>();
    mr->mesh = Asset{mesh};
    mr->materials = {Asset{material}};
    return mr;
  }

  void AddSun() {
    GameObject* o = engine_->CreateObject("Sun");
    o->transform().localRotation = math::Euler({50, 30, 0});
    o->AddComponent<Light>();
  }

  GuiPainter* AddPainter() { return engine_->CreateObject("Painter")->AddComponent<GuiPainter>(); }

  // EXPECT rather than ASSERT, because a gtest ASSERT can't be used in a function that returns a
  // value.
  Bitmap Frame() {
    window_->PumpEvents(*engine_);
    engine_->Frame();
    Bitmap image;
    EXPECT_TRUE(window_->Capture(*engine_, image));
    return image;
  }
};

// The fixture scene: a red cube in front of the camera, a label and an immediate-mode texture.
TEST_F(WindowRenderTest, FixtureSceneShowsCubeLabelAndGuiTexture) {
  AddCamera({0, 0, -5});
  AddSun();
  AddMesh({0, 0, 0}, "material/red");
  auto* label = engine_->CreateObject("Title")->AddComponent<Label>();
  label->text = "READY";
  label->color = {1, 1, 0, 1};
  label->fontSize = 64;
  label->rect = {40, 40, 600, 100};  // reference layout: (20, 20, 300, 50) on this screen
  // This rectangle is in screen pixels, unlike the label's: x 500 to 600, y 300 to 380. So (550,
  // 340) is its middle and (495, 340) lies 5 pixels to its left.
  AddPainter()->steps = {{{500, 300, 100, 80}, "texture/green"}};

  Bitmap image = Frame();
  ASSERT_EQ(image.width, kWidth);
  EXPECT_TRUE(Reddish(At(image, kWidth / 2, kHeight / 2))) << Describe(At(image, 320, 200));
  EXPECT_TRUE(Near(At(image, 5, kHeight - 5), kSkyBlueRgb)) << Describe(At(image, 5, 395));
  EXPECT_TRUE(Near(At(image, 550, 340), {0, 255, 0}, 0)) << Describe(At(image, 550, 340));
  EXPECT_TRUE(Near(At(image, 495, 340), kSkyBlueRgb)) << "the GUI texture spills left of its rect";

  bool yellow = false, yellowOutside = false;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Rgb c = At(image, x, y);
      // Counts nearly solid yellow and passes over soft glyph edges: sky half covered by yellow is
      // about (140, 153, 76), too dark in red and green.
      if (c.r < 200 || c.g < 200 || c.b > 90) continue;
      bool inside = x >= 20 && x < 320 && y >= 20 && y < 70;
      (inside ? yellow : yellowOutside) = true;
    }
  EXPECT_TRUE(yellow) << "no label text in the label's screen rectangle";
  EXPECT_FALSE(yellowOutside) << "label text outside its screen rectangle";
}

// Left-handed, +y up, +z forward: what lies to +x of a camera looking along +z is on the
// right of the picture, +y is up; a mirrored projection swaps them.
TEST_F(WindowRenderTest, WorldAxesLandWhereALeftHandedCameraSeesThem) {
  struct Case {
    const char* name;
    Vector3 position;
    std::function<bool(Vector2)> where;
  };
  // The limits lie 64 pixels either side of the middle in x (256 and 384) and 40 in y (160 and
  // 240). Pixel rows count downward, so up means a smaller y.
  const Case cases[] = {
      {"+x is right", {2, 0, 0}, [](Vector2 c) { return c.x > kWidth * 0.6f; }},
      {"-x is left", {-2, 0, 0}, [](Vector2 c) { return c.x < kWidth * 0.4f; }},
      {"+y is up", {0, 1.2f, 0}, [](Vector2 c) { return c.y < kHeight * 0.4f; }},
      {"-y is down", {0, -1.2f, 0}, [](Vector2 c) { return c.y > kHeight * 0.6f; }},
  };
  AddCamera({0, 0, -5});
  MeshRenderer* cube = AddMesh({0, 0, 0}, "material/red", {0.5f, 0.5f, 0.5f});
  for (const Case& c : cases) {
    cube->gameObject()->transform().localPosition = c.position;
    std::optional<Vector2> centre = RedCentre(Frame());
    // Must be an ASSERT: the next line dereferences the centre.
    ASSERT_TRUE(centre) << c.name << ": the cube is not in the picture";
    EXPECT_TRUE(c.where(*centre)) << c.name << ": cube drawn at " << centre->x << "," << centre->y;
  }
  // Behind the camera nothing is drawn.
  cube->gameObject()->transform().localPosition = {0, 0, -10};
  // The cube is now 5 m behind the camera, as far as it was in front before, so distance can't be
  // what hides it.
  EXPECT_FALSE(RedCentre(Frame()));
}

// Cameras draw lowest depth first, each into its viewport (fractions from the bottom left):
// the later camera's clear covers the earlier one only inside its own viewport.
TEST_F(WindowRenderTest, CamerasDrawByDepthIntoTheirViewports) {
  // The cameras are created out of depth order on purpose of the check: drawn in creation order,
  // the whole-screen sky would cover the yellow at (100, 200).
  AddCamera({0, 0, -5}, {1, 1, 0, 1}, 1, {0, 0, 0.5f, 1});        // left half, yellow
  AddCamera({0, 0, -5}, kSkyBlue, 0);                             // whole screen, first
  // Viewports count from the bottom and bitmap rows from the top, so this one covers x 320 to 640
  // and y 200 to 400 in pixels. (500, 300) is inside it, (500, 100) above it.
  AddCamera({0, 0, -5}, {0, 1, 0, 1}, 2, {0.5f, 0, 0.5f, 0.5f});  // bottom right, green
  Bitmap image = Frame();
  EXPECT_TRUE(Near(At(image, 100, 200), {255, 255, 0})) << Describe(At(image, 100, 200));
  EXPECT_TRUE(Near(At(image, 500, 100), kSkyBlueRgb)) << Describe(At(image, 500, 100));
  EXPECT_TRUE(Near(At(image, 500, 300), {0, 255, 0})) << Describe(At(image, 500, 300));
}

// The immediate-mode pass as recorded: the GUI matrix places the rectangle, lower depth is in
// front whatever the call order, the colour tints, and the scale mode keeps the aspect.
TEST_F(WindowRenderTest, GuiPassDrawsExactlyAsRecorded) {
  struct Probe {
    int x, y;
    Rgb expected;
  };
  struct Case {
    const char* name;
    // Kept in call order. In the depth case green is drawn first and the squares overlap from 150
    // to 200, so (175, 175) would be red if call order decided.
    std::vector<GuiPainter::Step> steps;
    std::vector<Probe> probes;
  };
  const Rgb black = {0, 0, 0}, red = {255, 0, 0}, green = {0, 255, 0}, white = {255, 255, 255};
  // Scaling by 2 takes the square from 10..30 to 20..60, so (15, 15) is red only if the matrix is
  // ignored. The turn applies its matrices right to left: pivot to the origin, 90 degrees, and
  // back. The 100 by 20 bar about (150, 110) then covers x 140 to 160 and y 60 to 160, leaving
  // (110, 110) black. Scale to fit shrinks the picture to a 100-pixel square in the middle, x 200
  // to 300, so 120 and 380 stay black.
  const Case cases[] = {
      {"the matrix scales the rectangle",
       {{{10, 10, 20, 20}, "texture/red", 0, Gui::ScaleMatrix({2, 2, 1})}},
       {{25, 25, red}, {55, 55, red}, {65, 65, black}, {15, 15, black}}},
      {"a turn about a pivot",
       {{{100, 100, 100, 20},
         "texture/red",
         0,
         glm::translate(Matrix4(1), Vector3(150, 110, 0)) *
             glm::rotate(Matrix4(1), 90 * math::kDeg2Rad, Vector3(0, 0, 1)) *
             glm::translate(Matrix4(1), Vector3(-150, -110, 0))}},
       {{150, 70, red}, {150, 150, red}, {110, 110, black}}},
      {"lower depth is in front though drawn first",
       {{{100, 100, 100, 100}, "texture/green", -1}, {{150, 150, 100, 100}, "texture/red", 1}},
       {{175, 175, green}, {225, 225, red}, {125, 125, green}}},
      {"colour tints the texture",
       {{{0, 0, 50, 50}, "texture/white", 0, Matrix4(1), ScaleMode::StretchToFill, {1, 0, 0, 1}}},
       {{25, 25, red}}},
      {"scale to fit keeps a square texture square",
       {{{100, 100, 300, 100}, "texture/white", 0, Matrix4(1), ScaleMode::ScaleToFit}},
       {{250, 150, white}, {120, 150, black}, {380, 150, black}}},
      {"stretch fills the whole rectangle",
       {{{100, 100, 300, 100}, "texture/white", 0, Matrix4(1), ScaleMode::StretchToFill}},
       {{120, 150, white}, {380, 150, white}, {250, 95, black}}},
  };
  GuiPainter* painter = AddPainter();
  for (const Case& c : cases) {
    painter->steps = c.steps;
    Bitmap image = Frame();  // no camera: the 3D picture is black
    for (const Probe& p : c.probes) {
      EXPECT_TRUE(Near(At(image, p.x, p.y), p.expected, 2))
          << c.name << ": at " << p.x << "," << p.y << " " << Describe(At(image, p.x, p.y));
    }
  }
}

// Objects past the quality level's draw distance are not drawn; nearer ones are.
TEST_F(WindowRenderTest, DrawDistanceFollowsQuality) {
  struct Case {
    int quality;
    float distance;
    bool visible;
  };
  const Case cases[] = {
      {0, 100, true}, {0, 200, false}, {1, 200, true}, {1, 400, false}, {3, 400, true},
  };
  AddCamera({0, 0, 0});
  // Unlit, since the scene has no light and the colour must not depend on one.
  MeshRenderer* cube = AddMesh({0, 0, 0}, "material/unlit?color=red");
  for (const Case& c : cases) {
    window_->SetQuality(c.quality);
    cube->gameObject()->transform().localPosition = {0, 0, c.distance};
    // The cube grows with its distance, so it looks about equally large in each case and can't
    // drop out by being too small. At 200 m it is 40 m wide with its near face at 180 m, wholly
    // past level 0's 150 m.
    cube->gameObject()->transform().localScale = Vector3(c.distance * 0.2f);
    Bitmap image = Frame();
    EXPECT_EQ(Reddish(At(image, kWidth / 2, kHeight / 2)), c.visible)
        << "quality " << c.quality << " at " << c.distance
        << " m: " << Describe(At(image, kWidth / 2, kHeight / 2));
  }
}

// The engine's quality level reaches the window at its next frame; a level the window was
// given itself stays until the engine asks for another.
TEST_F(WindowRenderTest, TheWindowFollowsTheEnginesQualityLevel) {
  AddCamera({0, 0, 0});
  // The near face is 180 m away, between the 150 m of level 0 and the 600 m of level 3, so whether
  // the cube shows tells which level was drawn.
  MeshRenderer* cube = AddMesh({0, 0, 200}, "material/unlit?color=red", Vector3(40.0f));
  window_->SetQuality(0);
  EXPECT_FALSE(Reddish(At(Frame(), kWidth / 2, kHeight / 2))) << "level 0 draws 150 m";
  EXPECT_EQ(window_->quality(), 0) << "an engine that never chose leaves the window's level";
  engine_->SetQualityLevel(3);
  EXPECT_TRUE(Reddish(At(Frame(), kWidth / 2, kHeight / 2))) << "level 3 draws 600 m";
  EXPECT_EQ(window_->quality(), 3);
  engine_->SetQualityLevel(0);
  EXPECT_FALSE(Reddish(At(Frame(), kWidth / 2, kHeight / 2)));
  EXPECT_EQ(window_->quality(), 0);
  (void)cube;
}

// At the lowest level only the first two point lights light a surface.
TEST_F(WindowRenderTest, TheLowestQualityLightsWithTwoPointLights) {
  AddCamera({0, 0, -6}, {0, 0, 0, 1});
  AddMesh({0, 0, 0}, "material/standard?color=white&gloss=0", {8, 8, 0.2f});
  // One lamp per colour channel, so each channel of the probed pixel tells of one lamp. The order
  // counts: blue is created last and is the one the lowest level leaves out.
  const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  for (const Color& c : colours) {
    GameObject* o = engine_->CreateObject("Lamp");
    // All the lamps share one spot in front of the slab, so distance and angle can't explain a
    // difference between them.
    o->transform().localPosition = {0, 0, -2};
    auto* light = o->AddComponent<Light>();
    light->type = LightType::Point;
    light->color = c;
    light->intensity = 2.0f;
    light->range = 10.0f;
  }
  engine_->SetQualityLevel(1);
  Rgb all = At(Frame(), kWidth / 2, kHeight / 2);
  engine_->SetQualityLevel(0);
  Rgb two = At(Frame(), kWidth / 2, kHeight / 2);
  // Comparing two frames of the same scene cancels any blue that both contain.
  EXPECT_GT(all.b, two.b + 40) << "the third lamp is blue: " << Describe(all) << " / "
                               << Describe(two);
  EXPECT_GT(two.r, 40) << Describe(two);
  EXPECT_GT(two.g, 40) << Describe(two);
}

// The screenshot is the frame the player saw, top row first.
TEST_F(WindowRenderTest, ScreenshotIsTheFrameTopRowFirst) {
  AddCamera({0, 0, -5});
  AddMesh({0, 0, 0}, "material/red");
  AddPainter()->steps = {{{0, 0, 40, 30}, "texture/green"}};
  engine_->Frame();
  auto path =
      std::filesystem::temp_directory_path() /
      ("cw-shot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png");
  // No frame runs between the screenshot and the capture, so both must show the same picture.
  ASSERT_TRUE(window_->Screenshot(*engine_, path.string()));
  Bitmap captured;
  ASSERT_TRUE(window_->Capture(*engine_, captured));

  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  // Removed before the checks that can end the test early, so a picture that fails to decode
  // leaves no file behind.
  std::filesystem::remove(path);
  std::string why;
  std::optional<Bitmap> decoded = testpng::Decode(bytes, &why);
  ASSERT_TRUE(decoded) << why;
  ASSERT_EQ(decoded->width, kWidth);
  ASSERT_EQ(decoded->height, kHeight);
  // The green patch covers the top left 40 by 30 pixels; with the rows stored bottom first, sky
  // would be here instead.
  EXPECT_TRUE(Near(At(*decoded, 10, 10), {0, 255, 0}, 0)) << Describe(At(*decoded, 10, 10));
  EXPECT_TRUE(Reddish(At(*decoded, kWidth / 2, kHeight / 2)));
  EXPECT_EQ(decoded->pixels, captured.pixels);
}

// A plain TEST, because the fixture would open a window of its own.
TEST(WindowOpenTest, WithoutADisplayOpenFailsWithTheHeadlessHint) {
  // SDL reads these when its video starts; take them away for this one attempt.
  struct Saved {
    const char* name;
    // Empty means the variable was not set, which differs from set to an empty string; such a
    // variable stays unset afterwards.
    std::optional<std::string> value;
  } saved[] = {{"DISPLAY", {}}, {"WAYLAND_DISPLAY", {}}, {"SDL_VIDEODRIVER", {}}};
  for (Saved& s : saved) {
    // Copied into a string before unsetenv, which may invalidate the pointer getenv returned.
    if (const char* v = std::getenv(s.name)) s.value = v;
    unsetenv(s.name);
  }
  Engine engine;
  // Marks the place in the log, so that earlier mentions of the hint are not counted.
  std::size_t since = Log::NextLineNumber();
  std::unique_ptr<Window> window = Window::Open();
  // Put back before the checks, so that later tests in this process find the display again
  // whatever the outcome here.
  for (const Saved& s : saved)
    if (s.value) setenv(s.name, s.value->c_str(), 1);
  EXPECT_FALSE(window);
  EXPECT_EQ(Log::Count("--headless", since), 1u);
  // The engine goes on headless.
  engine.Frame();
  EXPECT_EQ(engine.frameCount(), 1u);
}

}  // namespace
}  // namespace cw
