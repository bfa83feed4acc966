#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/components/Camera.h"
#include "platform/components/Light.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/GameObject.h"
#include "platform/render/TextureBuilder.h"
#include "platform/ui/Image.h"
#include "platform/window/Window.h"
#include "support/WindowTest.h"

namespace cw {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;

struct Rgb {
  int r, g, b;
};

Rgb At(const Bitmap& image, int x, int y) {
  const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2]};
}

bool Reddish(Rgb c) {
  return c.r > 120 && c.g < 70 && c.b < 70;
}
bool Greenish(Rgb c) {
  return c.g > 120 && c.r < 70 && c.b < 70;
}
bool Bluish(Rgb c) {
  return c.b > 120 && c.r < 70 && c.g < 70;
}

std::string Describe(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Where the red pixels lie, inside and outside a screen rectangle.
struct RedPixels {
  int inside = 0, outside = 0;
  int minX = kWidth, minY = kHeight, maxX = -1, maxY = -1;
};

RedPixels FindRed(const Bitmap& image, const Rect& r) {
  RedPixels out;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (!Reddish(At(image, x, y))) continue;
      bool in = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
      ++(in ? out.inside : out.outside);
      out.minX = std::min(out.minX, x);
      out.maxX = std::max(out.maxX, x);
      out.minY = std::min(out.minY, y);
      out.maxY = std::max(out.maxY, y);
    }
  return out;
}

// The Image's rectangle on this half-size screen: (320, 200) to (520, 400) reference pixels
// halved.
constexpr Rect kImageReference = {640, 400, 400, 400};
constexpr Rect kImageOnScreen = {320, 200, 200, 200};

class RenderTextureTest : public test_support::WindowTest {
 protected:
  // The screen's camera looks away from everything and clears green.
  void AddScreenCamera() {
    GameObject* o = engine_->CreateObject("Screen Camera");
    o->transform().localPosition = {0, 0, 10};
    o->AddComponent<Camera>()->clearColor = {0, 0.8f, 0, 1};
  }

  // A camera into "rendertexture/view", clearing blue, 5 m in front of the origin.
  Camera* AddTextureCamera(const std::string& target = "rendertexture/view?size=128") {
    GameObject* o = engine_->CreateObject("Texture Camera");
    o->transform().localPosition = {0, 0, -5};
    auto* cam = o->AddComponent<Camera>();
    cam->clearColor = {0, 0, 0.8f, 1};
    cam->targetTexture = Asset{target};
    return cam;
  }

  GameObject* AddCube(Vector3 position, float scale = 1.0f) {
    GameObject* o = engine_->CreateObject("Cube");
    o->transform().localPosition = position;
    o->transform().localScale = Vector3(scale);
    auto* mr = o->AddComponent<MeshRenderer>();
    mr->mesh = Asset{"mesh/box"};
    mr->materials = {Asset{"material/unlit?color=red"}};
    return o;
  }

  Image* AddImage(const std::string& texture = "rendertexture/view") {
    auto* image = engine_->CreateObject("Picture")->AddComponent<Image>();
    image->texture = Asset{texture};
    image->rect = kImageReference;
    return image;
  }

  Bitmap Frame() {
    window_->PumpEvents(*engine_);
    engine_->Frame();
    Bitmap image;
    EXPECT_TRUE(window_->Capture(*engine_, image));
    return image;
  }
};

// The texture camera's view of the cube shows up inside the Image and nowhere else: the
// screen around it is the screen camera's, and the texture camera drew nothing onto it. The
// Image names the texture without the size the camera gave.
TEST_F(RenderTextureTest, ACameraIntoATextureIsSeenInsideTheImageShowingIt) {
  AddScreenCamera();
  AddTextureCamera();
  AddCube({0, 0, 0});
  AddImage();
  Bitmap image = Frame();

  Rgb centre = At(image, 420, 300);
  EXPECT_TRUE(Reddish(centre)) << "the cube in the middle of the picture: " << Describe(centre);
  Rgb corner = At(image, 325, 205);
  EXPECT_TRUE(Bluish(corner)) << "the texture camera's clear colour: " << Describe(corner);
  Rgb outside = At(image, 100, 100);
  EXPECT_TRUE(Greenish(outside)) << "the screen camera's clear colour: " << Describe(outside);
  RedPixels red = FindRed(image, kImageOnScreen);
  EXPECT_GT(red.inside, 100);
  EXPECT_EQ(red.outside, 0) << "red at " << red.minX << "," << red.minY;
}

// Up and right in the texture camera's view are up and right in the Image: the picture is
// neither flipped nor mirrored on its way through the texture.
TEST_F(RenderTextureTest, ThePictureKeepsItsOrientation) {
  AddScreenCamera();
  AddTextureCamera();
  AddCube({1.2f, 1.0f, 0}, 0.6f);
  AddImage();
  RedPixels red = FindRed(Frame(), kImageOnScreen);
  ASSERT_GT(red.inside, 20);
  float midX = kImageOnScreen.x + kImageOnScreen.width / 2;
  float midY = kImageOnScreen.y + kImageOnScreen.height / 2;
  EXPECT_GT(red.minX, midX) << "the cube belongs in the right half";
  EXPECT_LT(red.maxY, midY) << "the cube belongs in the top half";
}

// The texture follows the scene from frame to frame, and a camera switched off leaves its
// last picture in place.
TEST_F(RenderTextureTest, TheTextureIsDrawnAgainEveryFrame) {
  AddScreenCamera();
  Camera* cam = AddTextureCamera();
  GameObject* cube = AddCube({0, 0, 0});
  AddImage();
  EXPECT_TRUE(Reddish(At(Frame(), 420, 300)));
  cube->transform().localPosition = {0, 50, 0};  // out of the view
  EXPECT_TRUE(Bluish(At(Frame(), 420, 300)));
  cam->SetEnabled(false);
  cube->transform().localPosition = {0, 0, 0};
  EXPECT_TRUE(Bluish(At(Frame(), 420, 300))) << "the picture of the last frame drawn";
}

// A camera drawing into a texture honours the quality level's draw distance as the screen's
// cameras do.
TEST_F(RenderTextureTest, TheDrawDistanceOfTheQualityLevelHoldsInTheTexture) {
  AddScreenCamera();
  Camera* cam = AddTextureCamera();
  cam->farClip = 1000;
  AddCube({0, 0, 195}, 40);  // its near face 175 m from the camera
  AddImage();
  struct Case {
    int quality;
    bool visible;
  };
  for (Case c : {Case{0, false}, Case{1, true}}) {
    window_->SetQuality(c.quality);
    Rgb centre = At(Frame(), 420, 300);
    EXPECT_EQ(Reddish(centre), c.visible) << "quality " << c.quality << ": " << Describe(centre);
  }
}

// An Image of a texture no camera has drawn into shows nothing over the screen behind it.
TEST_F(RenderTextureTest, ATextureNoCameraDrewIsSeeThrough) {
  AddScreenCamera();
  AddImage("rendertexture/nobody?size=32");
  Rgb inside = At(Frame(), 420, 300);
  EXPECT_TRUE(Greenish(inside)) << Describe(inside);
}

}  // namespace
}  // namespace cw
