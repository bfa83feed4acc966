#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/components/BlobShadows.h"
#include "platform/components/Camera.h"
#include "platform/components/ColorGrade.h"
#include "platform/components/LensFlares.h"
#include "platform/components/Light.h"
#include "platform/components/MeshRenderer.h"
#include "platform/components/PlanarReflection.h"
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

}  // namespace
}  // namespace cw
