#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace cw {
namespace {

// The engine keeps the level the game asks for as one of the game's 0, 1 and 3; until it is
// asked it holds -1, which leaves the window at its own level.
TEST(QualityLevel, TheEngineKeepsTheGamesLevels) {
  Engine engine;
  EXPECT_EQ(engine.qualityLevel(), -1);
  EXPECT_EQ(QualityLevel::Get(), -1);
  struct Case {
    int asked, kept;
  };
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 3}, Case{7, 3}, Case{-4, 0}}) {
    QualityLevel::Set(c.asked);
    EXPECT_EQ(engine.qualityLevel(), c.kept) << "asked " << c.asked;
  }
  engine.SetQualityLevel(3);
  engine.RunFrames(2);
  EXPECT_EQ(QualityLevel::Get(), 3) << "frames leave it alone";
}

}  // namespace
}  // namespace cw
