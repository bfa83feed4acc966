#include <gtest/gtest.h>

#include "app/GameRegistry.h"
#include "platform/Engine.h"
#include "platform/StaticFields.h"
#include "state/GameManager.h"

namespace cw {
namespace {

TEST(GameManager, FreshLaunchValues) {
  GameManager::ResetForNewLaunch();
  EXPECT_EQ(GameManager::GameType, "");
  EXPECT_EQ(GameManager::EnemyName, "");
  EXPECT_FALSE(GameManager::isBoss);
  EXPECT_EQ(GameManager::MissionPrize, 0);
  EXPECT_EQ(GameManager::CarName, "");
  EXPECT_FALSE(GameManager::isCop);
  EXPECT_EQ(GameManager::XP, 0);
  EXPECT_FALSE(GameManager::IsContest());
}

TEST(GameManager, RaceModesCompareExactly) {
  struct Case {
    const char* mode;
    bool contest;
    bool trial;
  };
  const Case cases[] = {{"Mission", true, false},   {"Multiplayer", true, false},
                        {"TimeTrial", false, true}, {"mission", false, false},
                        {"Mission ", false, false}, {"", false, false}};
  for (const Case& c : cases) {
    GameManager::GameType = c.mode;
    EXPECT_EQ(GameManager::IsContest(), c.contest) << c.mode;
    EXPECT_EQ(GameManager::IsTimeTrial(), c.trial) << c.mode;
  }
  GameManager::ResetForNewLaunch();
}

TEST(GameManager, HandOverFieldsAreReachableByDottedName) {
  RegisterGameComponents();
  for (const char* name : {"GameManager.GameType", "GameManager.EnemyName", "GameManager.isBoss",
                           "GameManager.MissionPrize", "GameManager.CarName", "GameManager.isCop",
                           "GameManager.XP", "LoadLevel.LevelName", "CarActivator.PlayerIndex",
                           "CarActivator.EnemyIndex", "GetRank.EnemyRank"})
    EXPECT_NE(StaticFields::Find(name), nullptr) << name;
  auto* boss = static_cast<bool*>(StaticFields::Find("GameManager.isBoss")->address(nullptr));
  *boss = true;
  EXPECT_TRUE(GameManager::isBoss);
  GameManager::ResetForNewLaunch();
}

}  // namespace
}  // namespace cw
