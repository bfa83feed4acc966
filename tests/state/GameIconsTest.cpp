#include "state/GameIcons.h"

#include <gtest/gtest.h>

#include "platform/render/TextureBuilder.h"
#include "support/GameTest.h"

namespace cw {
namespace {

using GameIconsTest = test_support::GameTest;

// The wallet's coin, the rival's helmet and the pad of the controls card are the game's, drawn
// by the engine once the game has registered them.
TEST_F(GameIconsTest, TheGamesIconsAreKnownOnceItsLayersAreRegistered) {
  for (const char* name : {"coin", "helmet", "gamepad"}) {
    bool known = false;
    TextureData icon = BuildTexture(std::string("texture/icon/") + name + "?size=64", &known);
    EXPECT_TRUE(known) << name;
    EXPECT_GT(icon.image.At(32, 32).a + icon.image.At(20, 40).a, 0.5f) << name;
    EXPECT_NEAR(icon.image.At(0, 0).a, 0.0f, 1e-3f) << name;
  }
}

}  // namespace
}  // namespace cw
