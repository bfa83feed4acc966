#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/TextureBuilder.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/window/Window.h"
#include "state/GameManager.h"
#include "support/WindowTest.h"

namespace cw {
namespace {

bool Figure(const std::uint8_t* p) {
  // The figure's green skin, lit or in shade, against sand and sky.
  return p[1] > p[0] + 10 && p[1] > p[2] + 10 && p[1] > 40;
}

struct Seen {
  int count = 0;
  double meanX = 0;
};

Seen FindFigure(const Bitmap& image) {
  Seen s;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (Figure(&image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4])) {
        ++s.count;
        s.meanX += x;
      }
  if (s.count) s.meanX /= s.count;
  return s;
}

// Pixels of the lower half (the ground, the cars) that differ between two pictures.
int LowerHalfDifferences(const Bitmap& a, const Bitmap& b) {
  int n = 0;
  for (int y = a.height / 2; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
      int d = std::abs(a.pixels[i] - b.pixels[i]) + std::abs(a.pixels[i + 1] - b.pixels[i + 1]) +
              std::abs(a.pixels[i + 2] - b.pixels[i + 2]);
      if (d > 12) ++n;
    }
  return n;
}

class EffectsWindowTest : public test_support::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (!Opened()) return;
    RegisterGameComponents();
    GameManager::ResetForNewLaunch();
    Prefs::Use(store.get());
    Prefs::SetString("InstructionShown", "Done");
    engine_->SetSceneSource(&loader);
    PhysicsWorld::Install(*engine_);
  }
  void TearDown() override {
    WindowTest::TearDown();
    Prefs::Use(nullptr);
  }
  void Run(double seconds) {
    double end = engine_->time() + seconds;
    while (engine_->time() < end) {
      window_->PumpEvents(*engine_);
      engine_->Frame();
    }
  }
  Bitmap Shot(const std::string& file) {
    Bitmap image;
    EXPECT_TRUE(window_->Capture(*engine_, image));
    std::string error;
    EXPECT_TRUE(window_->Screenshot(*engine_, file, &error)) << error;
    return image;
  }

  std::unique_ptr<SettingsStore> store = SettingsStore::InMemory();
  SceneLoader loader{{CW_TEST_FIXTURES "/effects", CW_BUILTIN_ASSETS}};
};

// The figure walks into view from the left, then stands and roars where its walk ended.
TEST_F(EffectsWindowTest, TheWalkingFigureWalksAcrossAndStaysInView) {
  if (!Opened()) return;
  std::string error;
  ASSERT_TRUE(engine_->LoadSceneNow("FigureStage", &error)) << error;
  Run(3.0);
  Seen walking = FindFigure(Shot("effects-figure-walking.png"));
  Run(6.5);
  Seen roaring = FindFigure(Shot("effects-figure-roaring.png"));
  EXPECT_GT(walking.count, 2000);
  EXPECT_GT(roaring.count, 2000);
  // The camera looks along -x at the path along +z: the figure moves to the left... of the
  // picture as it goes.
  EXPECT_GT(std::abs(roaring.meanX - walking.meanX), 60.0);
}

// The wet night track on the grid: at high quality the decoration changes the ground and the
// cars (mirror, blobs, grade); at low quality it draws nothing, so on and off are the same
// picture. Each picture is the same frame drawn again.
TEST_F(EffectsWindowTest, TheNightTracksDecorationShowsAtHighQualityAndNotAtLow) {
  if (!Opened()) return;
  GameManager::GameType = GameManager::kMission;
  std::string error;
  ASSERT_TRUE(engine_->LoadSceneNow("NewLevel", &error)) << error;
  Run(7.0);  // past the intro flight: the chase view behind the car on the grid
  GameObject* decoration = engine_->FindPath("WetNightTrackDecor");
  ASSERT_NE(decoration, nullptr);
  window_->SetQuality(3);
  Bitmap highOn = Shot("effects-track-high-on.png");
  decoration->SetActive(false);
  Bitmap highOff = Shot("effects-track-high-off.png");
  window_->SetQuality(0);
  Bitmap lowOff = Shot("effects-track-low-off.png");
  decoration->SetActive(true);
  Bitmap lowOn = Shot("effects-track-low-on.png");
  int pixels = highOn.width * highOn.height / 2;
  EXPECT_GT(LowerHalfDifferences(highOn, highOff), pixels / 20);
  EXPECT_EQ(LowerHalfDifferences(lowOn, lowOff), 0);
  EXPECT_EQ(lowOn.pixels, lowOff.pixels);
}

}  // namespace
}  // namespace cw
