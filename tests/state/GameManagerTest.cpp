/*
 * Checks the static fields that game code shares across the process: their defaults, the race mode
 * tests that read them, access by dotted name and their return to defaults. These fields outlive a
 * single test, so the tests call GameManager::ResetForNewLaunch before relying on defaults or
 * after changing values. Lookups by name need RegisterGameComponents first. The widest test talks
 * to the Driver in JSON: it records every registered field, changes each one, resets and compares.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/StaticFields.h"
#include "platform/driver/Driver.h"
#include "state/GameManager.h"

namespace cw {
namespace {

// The reset comes first because another test in the same process may have left values behind.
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
  // "mission" differs only in case and "Mission " only by a trailing blank, and both must count as
  // neither contest nor trial.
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
  // A static field belongs to no object, hence the null argument. Writing through the address and
  // reading the C++ member proves that both are the same storage, not a copy.
  auto* boss = static_cast<bool*>(StaticFields::Find("GameManager.isBoss")->address(nullptr));
  *boss = true;
  EXPECT_TRUE(GameManager::isBoss);
  GameManager::ResetForNewLaunch();
}

// A value of the same JSON kind that differs from `value`; an object reference becomes `path`.
nlohmann::json Changed(const nlohmann::json& value, const std::string& path) {
  if (value.is_boolean()) return !value.get<bool>();
  // Integers are tested before numbers in general, because is_number is true for them too: 0 must
  // become 7, not 1.5, to stay of the same kind.
  if (value.is_number_integer()) return value.get<int>() + 7;
  if (value.is_number()) return value.get<double>() + 1.5;
  if (value.is_string()) return value.get<std::string>() + "x";
  if (value.is_null()) return path;
  // An empty array has no element to change and would come back equal from the loop below, so it
  // gets one entry instead.
  if (value.is_array() && value.empty()) return nlohmann::json::array({path});
  if (value.is_array()) {
    nlohmann::json out = value;
    // Each element changes by its own kind, so [0.0, 0.0, 0.0] becomes [1.5, 1.5, 1.5].
    for (auto& element : out) element = Changed(element, path);
    return out;
  }
  // A JSON object ends up here. The failure does not stop the test, but the unchanged value then
  // trips the caller's check that the field differs.
  ADD_FAILURE() << "no changed value for " << value;
  return value;
}

TEST(GameManager, AFreshLaunchPutsEveryProcessWideFieldBackToItsDefault) {
  RegisterGameComponents();
  Engine engine;
  // Reference fields are set to this object by its path, so it must exist before they are changed.
  engine.CreateObject("Held");
  Driver driver{engine};
  // Requests and replies both pass through text, so each value is compared as a client of the
  // driver would receive it.
  auto ask = [&](const nlohmann::json& line) {
    return nlohmann::json::parse(driver.Handle(line.dump()));
  };
  // The declared defaults the driver tests and docs rely on.
  const std::map<std::string, nlohmann::json> declared = {
      {"GameManager.GameType", ""},
      {"GameManager.EnemyName", ""},
      {"GameManager.isBoss", false},
      {"GameManager.MissionPrize", 0},
      {"GameManager.CarName", ""},
      {"GameManager.isCop", false},
      {"GameManager.XP", 0},
      {"LoadLevel.LevelName", ""},
      {"CarActivator.PlayerIndex", 0},
      {"CarActivator.EnemyIndex", 0},
      {"GetRank.EnemyRank", 0},
      {"CarCheckpoint.currentCheckpoint", 0},
      {"CarCheckpoint.currentLap", 0},
      {"CarCheckpoint.startPos", {0, 0, 0}},
      {"checkpoints.playerTransform", nullptr},
      {"checkpoints.GameManagerGO", nullptr},
  };
  GameManager::ResetForNewLaunch();
  std::map<std::string, nlohmann::json> defaults;
  for (const std::string& name : StaticFields::Names())
    defaults[name] = ask({{"cmd", "static.get"}, {"name", name}})["value"];
  for (const auto& [name, value] : declared) {
    // Presence is checked before indexing, because operator[] would insert null for a missing
    // name, and null is the declared default of two of these fields.
    ASSERT_TRUE(defaults.count(name)) << name;
    EXPECT_EQ(defaults[name], value) << name;
  }
  // Every registered field, not only the ones above: a field the reset missed keeps its change.
  for (const auto& [name, value] : defaults) {
    nlohmann::json changed = Changed(value, "Held");
    ASSERT_EQ(ask({{"cmd", "static.set"}, {"name", name}, {"value", changed}})["ok"], true) << name;
    // Proves that the change took hold. A set that was accepted but had no effect would let the
    // comparison after the reset pass for nothing.
    ASSERT_NE(ask({{"cmd", "static.get"}, {"name", name}})["value"], value) << name;
  }
  // One reset after all fields have changed, so each of them has to be restored by this single
  // call.
  GameManager::ResetForNewLaunch();
  for (const auto& [name, value] : defaults)
    EXPECT_EQ(ask({{"cmd", "static.get"}, {"name", name}})["value"], value) << name;
}

}  // namespace
}  // namespace cw
