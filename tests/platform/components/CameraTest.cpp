#include <gtest/gtest.h>

#include <string>

#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/FieldJson.h"
#include "platform/scene/SceneLoader.h"

namespace cw {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterEngineComponents(); }
};

// Headless, nothing is drawn, but a camera into a texture is a camera like any other: its
// target comes from the scene file, reads back as written, and its shape is the picture's,
// not the screen's.
TEST_F(CameraTest, ATargetTextureIsAFieldAndSetsTheShapeOfTheView) {
  SceneLoader loader{{}};
  std::string error;
  auto contents = loader.BuildFromText("Cameras", R"({"objects": [
    {"name": "Map", "components": [{"type": "Camera",
      "targetTexture": "rendertexture/map?width=300&height=100"}]},
    {"name": "Square", "components": [{"type": "Camera",
      "targetTexture": "rendertexture/square?size=64", "viewport": [0, 0, 0.5, 1]}]},
    {"name": "Screen", "components": [{"type": "Camera"}]}
  ]})",
                                       "cameras.json", &error);
  ASSERT_TRUE(contents) << error;
  Engine engine;
  engine.SwitchTo(std::move(contents));
  engine.Frame();

  auto* map = engine.Find("Map")->GetComponent<Camera>();
  EXPECT_TRUE(map->rendersToTexture());
  const FieldInfo* field = TypeRegistry::Find("Camera")->FindField("targetTexture");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(FieldToJson(*field, map), "rendertexture/map?width=300&height=100");

  struct Case {
    const char* object;
    float aspect;
  };
  for (Case c : {Case{"Map", 3.0f}, Case{"Square", 0.5f}, Case{"Screen", 1.6f}}) {
    auto* cam = engine.Find(c.object)->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->Aspect(1280, 800), c.aspect) << c.object;
  }
  EXPECT_FALSE(engine.Find("Screen")->GetComponent<Camera>()->rendersToTexture());
}

}  // namespace
}  // namespace cw
