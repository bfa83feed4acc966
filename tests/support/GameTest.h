#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/GameRegistry.h"
#include "platform/EngineComponents.h"
#include "platform/SettingsStore.h"
#include "state/GameManager.h"

namespace cw::test_support {

// A test of game components: every class registered once per suite, and for each test the
// session of a fresh launch and an empty saved game that never touches the disk.
class GameTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterEngineComponents();
    RegisterGameComponents();
  }
  void SetUp() override {
    GameManager::ResetForNewLaunch();
    Prefs::Use(store.get());
  }
  void TearDown() override { Prefs::Use(nullptr); }

  std::unique_ptr<SettingsStore> store = SettingsStore::InMemory();
};

}  // namespace cw::test_support
