/*
 * Checks that settings written through Prefs during a frame are committed to the file when the
 * frame ends. A component writes in Update and notes in LateUpdate whether writes are pending; the
 * test compares that with the store after Frame returns and with a second store opened on the same
 * file.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SettingsStore.h"
#include "support/TempFolder.h"

namespace cw {
namespace {

// Writes in Update and looks at the store in LateUpdate, while the frame is still running.
class FrameWriter : public Component {
 public:
  int writes = 0;
  bool pendingInLateUpdate = false;
  void Update() override {
    // Values start at 1, so a missing key, which reads as 0, cannot pass for a written one.
    for (int i = 0; i < writes; ++i) Prefs::SetInt("k" + std::to_string(i), i + 1);
  }
  void LateUpdate() override { pendingInLateUpdate = Prefs::Store().HasPending(); }
};

TEST(FrameCommit, AFramesWritesReachTheFileTogetherAtItsEnd) {
  TypeRegistry::Add<FrameWriter>("FrameWriter");
  test_support::TempFolder folder{"cw-frame-commit"};
  std::unique_ptr<SettingsStore> store = SettingsStore::Open(folder.File());
  ASSERT_TRUE(store);
  Prefs::Use(store.get());
  {
    Engine engine;
    auto* writer = static_cast<FrameWriter*>(engine.CreateObject("Writer")->AddComponent(
        TypeRegistry::Create(*TypeRegistry::Find("FrameWriter"))));
    writer->writes = 3;
    engine.Frame();  // Start
    engine.Frame();
    EXPECT_TRUE(writer->pendingInLateUpdate);
    EXPECT_FALSE(store->HasPending());
    std::unique_ptr<SettingsStore> reader = SettingsStore::Open(folder.File());
    ASSERT_TRUE(reader);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(reader->GetInt("k" + std::to_string(i)), i + 1);
    // A frame that writes nothing commits nothing.
    writer->writes = 0;
    engine.Frame();
    EXPECT_FALSE(writer->pendingInLateUpdate);
  }
  // Prefs was given a plain pointer, so it is cleared before `store` is destroyed.
  Prefs::Use(nullptr);
}

}  // namespace
}  // namespace cw
