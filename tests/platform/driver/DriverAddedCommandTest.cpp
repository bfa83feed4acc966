/*
 * Checks that a command added from outside the driver is treated like a built-in one: its fields
 * are checked, its answer follows the ok member, and its errors and exceptions become error
 * answers. The suite adds Tally once under the name test.tally; each test then sends JSON lines to
 * a driver over a fresh engine.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/driver/Driver.h"

namespace cw {
namespace {

using json = nlohmann::json;

// A command of a higher layer, as the ads layer adds its own: counts the frames it is given.
bool Tally(Engine& engine, const json& command, nlohmann::ordered_json& answer,
           std::string* error) {
  // Returning false with the error set is one way to fail; the exception below is the other, and
  // the driver puts the command's name before its text.
  if (command.contains("limit") && !command["limit"].is_number_integer()) {
    *error = "field 'limit' must be a whole number";
    return false;
  }
  if (command.contains("limit") && command["limit"].get<int>() < 0)
    throw std::runtime_error("a negative limit");
  answer["frame"] = engine.frameCount();
  answer["cmd"] = command["cmd"];
  return true;
}

class DriverAddedCommandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Driver::AddCommand("test.tally", {"limit"}, &Tally); }
  json Ask(const std::string& line) { return json::parse(driver.Handle(line)); }

  Engine engine;
  Driver driver{engine};
};

TEST_F(DriverAddedCommandTest, AnAddedCommandAnswersAfterOkLikeTheEnginesOwn) {
  Ask(R"({"cmd":"step","frames":3})");
  std::string line = driver.Handle(R"({"cmd":"test.tally","limit":2})");
  // Compared as text, because the order of members is part of what is checked; parsed JSON would
  // hide it.
  EXPECT_EQ(line, R"({"ok":true,"frame":3,"cmd":"test.tally"})");
}

TEST_F(DriverAddedCommandTest, ItsFieldsAreCheckedAndItsFaultsAnswered) {
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {R"({"cmd":"test.tally","limt":2})", "test.tally has no field 'limt'"},
      {R"({"cmd":"test.tally","limit":"two"})", "field 'limit' must be a whole number"},
      {R"({"cmd":"test.tally","limit":-1})", "test.tally failed: a negative limit"},
      {R"({"cmd":"test.nothing"})", "unknown command 'test.nothing'"},
  };
  for (const Case& c : cases) {
    json answer = Ask(c.line);
    EXPECT_EQ(answer["ok"], false) << c.line;
    EXPECT_EQ(answer["error"], c.error) << c.line;
  }
}

TEST_F(DriverAddedCommandTest, TheEnginesOwnCommandsCannotBeReplaced) {
  std::size_t mark = Log::NextLineNumber();
  Driver::AddCommand("step", {}, &Tally);
  EXPECT_EQ(Log::Count("the driver's own command 'step' cannot be replaced", mark), 1u);
  // Two frames answered shows that the built-in step still runs, since Tally would give no frames
  // member.
  EXPECT_EQ(Ask(R"({"cmd":"step","frames":2})")["frames"], 2);
}

}  // namespace
}  // namespace cw
