#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/TextureBuilder.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Theme.h"
#include "platform/ui/Widget.h"
#include "platform/window/Window.h"
#include "support/WindowTest.h"

namespace cw {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;

// A widget made up here and nowhere in the engine: a bar lit up to `level` by clipping a
// whole-rectangle quad, with a strip of `second` colour under its top edge.
class TestGauge : public Widget {
 public:
  Color color = Color::White();
  Color second = Color::Black();
  float level = 1.0f;

  void Describe(DrawList& out, const DrawContext& context) const override {
    Rect r = ScreenRect(context.screenWidth, context.screenHeight);
    out.PushClip({r.x, r.y, r.width * level, r.height});
    out.Quad(r, "texture/white", color);
    out.PushClip({r.x, r.y, r.width, r.height * 0.25f});  // within the first clip
    out.Quad(r, "texture/white", second);
    out.PopClip();
    out.PopClip();
  }

  static void Reflect(TypeBuilder<TestGauge>& t) {
    t.Field("color", &TestGauge::color)
        .Field("second", &TestGauge::second)
        .Field("level", &TestGauge::level);
    ReflectLayout(t);
  }
};

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

Rgb At(const Bitmap& image, int x, int y) {
  const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2]};
}

bool Near(Rgb a, Rgb b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

Rgb ToRgb(Color c) {
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
          static_cast<int>(c.b * 255 + 0.5f)};
}

class ThemeInUse {
 public:
  explicit ThemeInUse(Theme theme) : saved_(Theme::Current()) { Theme::Use(std::move(theme)); }
  ~ThemeInUse() { Theme::Use(saved_); }

 private:
  Theme saved_;
};

class WidgetDrawingTest : public test_support::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (!Opened()) return;
    TypeRegistry::Add<TestGauge>("WidgetDrawingTestGauge");
  }

  void Build(const std::string& text) {
    std::string error;
    auto contents = loader_.BuildFromText("Widgets", text, "widgets.json", &error);
    ASSERT_TRUE(contents) << error;
    engine_->SwitchTo(std::move(contents));
  }

  Bitmap Frame() {
    window_->PumpEvents(*engine_);
    engine_->Frame();
    Bitmap image;
    EXPECT_TRUE(window_->Capture(*engine_, image));
    return image;
  }

  SceneLoader loader_{{}};
};

// Reference rectangles are twice the pixels on this half-size screen. The gauge's quads cover
// its whole rectangle, but only the clipped parts show: red up to its level, a green strip
// where the nested clip lets it through, and nothing past the level; the image placed after
// it is not clipped at all.
TEST_F(WidgetDrawingTest, ATestOnlyWidgetDrawsThroughTheRealRenderer) {
  Build(R"({"objects": [
    {"name": "Gauge", "components": [{"type": "WidgetDrawingTestGauge", "level": 0.5,
      "color": [1, 0, 0, 1], "second": [0, 1, 0, 1], "rect": [200, 200, 800, 160]}]},
    {"name": "After", "components": [{"type": "Image", "texture": "texture/blue",
      "rect": [1000, 600, 200, 100]}]}
  ]})");
  Bitmap image = Frame();  // no camera: black behind the widgets
  struct Probe {
    const char* what;
    int x, y;
    Rgb expected;
  };
  const Probe probes[] = {
      {"lit part", 200, 150, {255, 0, 0}},      {"strip under the top edge", 200, 105, {0, 255, 0}},
      {"past the level", 400, 150, {0, 0, 0}},  {"strip past the level", 400, 105, {0, 0, 0}},
      {"outside the gauge", 50, 50, {0, 0, 0}}, {"the image after it", 550, 325, {0, 0, 255}},
  };
  for (const Probe& p : probes)
    EXPECT_TRUE(Near(At(image, p.x, p.y), p.expected))
        << p.what << " at " << p.x << "," << p.y << ": " << Describe(At(image, p.x, p.y));
}

// The accent of the theme in force is what a slider fills with and a toggle checks in.
TEST_F(WidgetDrawingTest, ThemeAccentIsWhatTogglesAndSlidersShow) {
  Build(R"({"objects": [
    {"name": "Volume", "components": [{"type": "Slider", "value": 1,
      "rect": [100, 100, 600, 80]}]},
    {"name": "Sound", "components": [{"type": "Toggle", "value": true,
      "rect": [100, 400, 200, 200]}]}
  ]})");
  const Color accents[] = {{0.9f, 0.2f, 0.1f, 1}, {0.1f, 0.3f, 0.9f, 1}};
  for (Color accent : accents) {
    Theme theme;
    theme.accent = accent;
    ThemeInUse scope(theme);
    Bitmap image = Frame();
    Rgb want = ToRgb(accent);
    // The middle of the slider's filled bar, left of the knob.
    EXPECT_TRUE(Near(At(image, 150, 70), want, 3)) << Describe(At(image, 150, 70));
    // The toggle's border, a pixel inside the box's left edge halfway down.
    EXPECT_TRUE(Near(At(image, 51, 250), want, 3)) << Describe(At(image, 51, 250));
  }
}

}  // namespace
}  // namespace cw
