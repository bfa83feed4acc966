#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/GameRegistry.h"
#include "platform/components/AudioSource.h"
#include "platform/core/EngineComponents.h"
#include "platform/store/SettingsStore.h"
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

  // The one-shots a source played since the test last looked at it.
  std::vector<OneShot> Heard(AudioSource* source) {
    return source->OneShotsSince(&cursors_[source]);
  }

  std::unique_ptr<SettingsStore> store = SettingsStore::InMemory();

 private:
  std::map<AudioSource*, std::uint64_t> cursors_;
};

}  // namespace cw::test_support
