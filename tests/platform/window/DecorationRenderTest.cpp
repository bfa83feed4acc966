#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/components/BlobShadows.h"
#include "platform/components/Camera.h"
#include "platform/components/ColorGrade.h"
#include "platform/components/LensFlares.h"
#include "platform/components/Light.h"
#include "platform/components/MeshRenderer.h"
#include "platform/components/PlanarReflection.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureBuilder.h"
#include "platform/window/Window.h"
#include "support/WindowTest.h"

namespace cw {
namespace {

// The brightness of a screen rectangle, summed over its pixels' channels.
long Sum(const Bitmap& image, int x0, int y0, int x1, int y1) {
  long sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
      sum += p[0] + p[1] + p[2];
    }
  return sum;
}

// A night lot: a grey ground, a car tagged "Player" in the middle, a lamp beyond it and a
// post standing on the ground, seen from above and behind; the decoration object carries a
// blob shadow, flares, a mirroring ground and a colour grade.
class DecorationRenderTest : public test_support::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (!Opened()) return;
    GameObject* cam = engine_->CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().localPosition = {0, 3, -9};
    cam->transform().SetEulerAngles({12, 0, 0});
    cam->AddComponent<Camera>()->clearColor = {0.02f, 0.03f, 0.06f, 1};
    GameObject* sun = engine_->CreateObject("Moon");
    sun->transform().SetEulerAngles({50, 30, 0});
    auto* moon = sun->AddComponent<Light>();
    moon->intensity = 0.5f;
    Shape("Ground", "mesh/plane?size=60", "material/standard?color=0.45,0.45,0.48", {0, 0, 0});
    car = Shape("Car", "mesh/box?x=1.6&y=0.6&z=4", "material/standard?color=0.7,0.2,0.1",
                {0, 0.6f, 0});
    car->SetTag("Player");
    Shape("Post", "mesh/box?x=0.5&y=3&z=0.5", "material/unlit?color=1,0.9,0.3", {3, 1.5f, 2});
    GameObject* lamp = engine_->CreateObject("Lamp");
    lamp->transform().localPosition = {-2.5f, 4.0f, 10.0f};
    auto* light = lamp->AddComponent<Light>();
    light->type = LightType::Point;
    light->intensity = 1.5f;
    light->range = 20;
    decoration = engine_->CreateObject("Decoration");
    decoration->AddComponent<BlobShadows>()->tags = {"Player"};
    decoration->AddComponent<LensFlares>();
    decoration->AddComponent<PlanarReflection>()->receivers = {"Ground"};
    decoration->AddComponent<ColorGrade>();
  }

  GameObject* Shape(const char* name, const char* mesh, const char* material, Vector3 at) {
    GameObject* o = engine_->CreateObject(name);
    o->transform().localPosition = at;
    auto* mr = o->AddComponent<MeshRenderer>();
    mr->mesh = Asset{mesh};
    mr->materials = {Asset{material}};
    return o;
  }

  Bitmap Draw(int quality, bool decorated) {
    window_->SetQuality(quality);
    decoration->SetActive(decorated);
    window_->PumpEvents(*engine_);
    engine_->Frame();
    Bitmap image;
    EXPECT_TRUE(window_->Capture(*engine_, image));
    stats = window_->renderer().stats();
    return image;
  }

  GameObject* car = nullptr;
  GameObject* decoration = nullptr;
  Renderer::Stats stats;
};

TEST_F(DecorationRenderTest, HighQualityDrawsEveryDecorationAndLowNone) {
  if (!Opened()) return;
  Draw(3, true);
  EXPECT_EQ(stats.blobShadows, 1);
  EXPECT_EQ(stats.flares, 1);
  EXPECT_EQ(stats.reflectionPasses, 1);
  EXPECT_TRUE(stats.graded);
  EXPECT_EQ(stats.cameras, 1) << "the mirrored view is not another camera";
  Draw(1, true);
  EXPECT_EQ(stats.blobShadows, 1);
  EXPECT_EQ(stats.flares, 1);
  EXPECT_EQ(stats.reflectionPasses, 0);
  EXPECT_FALSE(stats.graded);
  Draw(0, true);
  EXPECT_EQ(stats.blobShadows + stats.flares + stats.reflectionPasses, 0);
  EXPECT_FALSE(stats.graded);
}

// The ground beside the car darkens under the blob, the lamp's corner of the picture glows
// and the yellow post shows in the ground below it; at low quality the decoration changes
// nothing at all.
TEST_F(DecorationRenderTest, TheDecorationShowsWhereItIsAndNotAtLowQuality) {
  if (!Opened()) return;
  Bitmap bare = Draw(3, false);
  Bitmap decorated = Draw(3, true);
  // Just past the car's side on the ground, where only the blob reaches.
  EXPECT_LT(Sum(decorated, 380, 265, 400, 285), Sum(bare, 380, 265, 400, 285));
  // Round the lamp, up and to the left of the middle.
  int lampX = 0, lampY = 0;
  {
    // Project the lamp as the camera sees it: found as the brightest spot on the decorated
    // picture's upper left.
    long best = -1;
    for (int y = 20; y < 200; y += 4)
      for (int x = 20; x < 320; x += 4)
        if (long s = Sum(decorated, x, y, x + 4, y + 4); s > best) best = s, lampX = x, lampY = y;
  }
  EXPECT_GT(Sum(decorated, lampX - 6, lampY - 6, lampX + 10, lampY + 10),
            Sum(bare, lampX - 6, lampY - 6, lampX + 10, lampY + 10) + 16 * 16 * 60);
  // The post's mirror image, on the ground below its foot.
  EXPECT_GT(Sum(decorated, 402, 240, 414, 300), Sum(bare, 402, 240, 414, 300) + 12 * 60 * 60);
  window_->Screenshot(*engine_, "decoration-high.png");

  Bitmap lowBare = Draw(0, false);
  Bitmap lowDecorated = Draw(0, true);
  EXPECT_EQ(lowBare.pixels, lowDecorated.pixels);
}

// A blue lamp in its lit housing, the lamp of the lot turned blue: its glare is blue round the
// housing and leaves the housing's own bright blue as it is, where added glare would bleach it.
TEST_F(DecorationRenderTest, ALampsGlareTakesItsColourAndLeavesTheLitLampAlone) {
  if (!Opened()) return;
  GameObject* lamp = engine_->Find("Lamp");
  ASSERT_NE(lamp, nullptr);
  lamp->GetComponent<Light>()->color = {0.15f, 0.3f, 1, 1};
  Shape("Housing", "mesh/box?x=0.6&y=0.3&z=0.3", "material/unlit?color=0.15,0.3,1",
        lamp->transform().position());
  auto* flares = decoration->GetComponent<LensFlares>();
  flares->SetEnabled(false);
  Bitmap bare = Draw(3, true);
  flares->SetEnabled(true);
  Bitmap lit = Draw(3, true);
  ASSERT_EQ(stats.flares, 1);
  auto at = [](const Bitmap& image, int x, int y) {
    return &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
  };
  // The housing: the bright blue pixels of the picture without glare.
  int x0 = bare.width, x1 = -1, y0 = bare.height, y1 = -1;
  for (int y = 0; y < bare.height; ++y)
    for (int x = 0; x < bare.width; ++x)
      if (const std::uint8_t* p = at(bare, x, y); p[2] > 200 && p[0] < 100) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  ASSERT_GT(x1 - x0, 4) << "the housing is in view";
  int most = 0;
  for (int y = y0 + 2; y <= y1 - 2; ++y)
    for (int x = x0 + 2; x <= x1 - 2; ++x)
      for (int k = 0; k < 3; ++k)
        most = std::max(most, std::abs(at(lit, x, y)[k] - at(bare, x, y)[k]));
  EXPECT_LE(most, 12) << "the glare leaves the lit housing as it was, but for a trace";
  // Beside the housing on the dark, the glare adds blue and less of the rest.
  long gained[3] = {0, 0, 0};
  for (int y = y0; y <= y1; ++y)
    for (int x = x1 + 3; x < std::min(x1 + 15, bare.width); ++x)
      for (int k = 0; k < 3; ++k) gained[k] += at(lit, x, y)[k] - at(bare, x, y)[k];
  EXPECT_GT(gained[2], 30L * (y1 - y0 + 1) * 12) << "blue glare round the lamp";
  EXPECT_LT(gained[1] * 2, gained[2]) << "less green than blue";
  EXPECT_LT(gained[0] * 3, gained[2]) << "little red";
}

}  // namespace
}  // namespace cw
