/*
 * Sends JSON lines for the apps command through the driver and checks the answers against
 * InstalledApps, the static state that the command and direct IsInstalled calls share.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/driver/Driver.h"
#include "platform/services/InstalledApps.h"
#include "support/GameTest.h"

namespace cw {
namespace {

using json = nlohmann::json;

constexpr const char* kSibling = "com.quillstone.copperwave7dunes";

class AppsDriverCommandTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Static state outlives the fixture, so without this an earlier test's probes could break the
    // empty list expected below.
    InstalledApps::Reset();
  }
  void TearDown() override {
    InstalledApps::Reset();
    GameTest::TearDown();
  }
  json Ask(const std::string& line) { return json::parse(driver.Handle(line)); }

  Engine engine;
  Driver driver{engine};
};

TEST_F(AppsDriverCommandTest, AScriptDeclaresAnAppAndSeesEveryProbe) {
  EXPECT_EQ(Ask(R"({"cmd":"apps"})"), json::parse(R"({"ok":true,"probes":[]})"));
  EXPECT_FALSE(InstalledApps::IsInstalled(kSibling));
  EXPECT_TRUE(Ask(R"({"cmd":"apps","installed":"com.quillstone.copperwave7dunes"})")["ok"]);
  EXPECT_TRUE(InstalledApps::IsInstalled(kSibling));
  // One entry per IsInstalled call so far, whether it returned false or true; the apps commands
  // themselves add none.
  EXPECT_EQ(Ask(R"({"cmd":"apps","absent":"com.quillstone.copperwave7dunes"})")["probes"],
            json::array({kSibling, kSibling}));
  EXPECT_FALSE(InstalledApps::IsInstalled(kSibling));
}

TEST_F(AppsDriverCommandTest, ABadFieldIsRefusedAndChangesNothing) {
  // The first and third lines pair a valid installed id with a bad field, so applying fields
  // before the whole line is validated would leave x installed.
  for (const char* line :
       {R"({"cmd":"apps","installed":"x","absent":7})", R"({"cmd":"apps","installed":""})",
        R"({"cmd":"apps","installed":"x","colour":"red"})"}) {
    json answer = Ask(line);
    EXPECT_FALSE(answer["ok"].get<bool>()) << line;
    EXPECT_TRUE(answer.contains("error")) << line;
  }
  EXPECT_FALSE(InstalledApps::IsInstalled("x"));
}

}  // namespace
}  // namespace cw
