/*
 * Feeds sound and faulty texts to JsonText::Parse and checks the fault, its message and what
 * became of the output value. Nested builds bracket texts of a chosen depth, so the cases can sit
 * exactly on the depth bound and one past it. The second test reaches the same bound through
 * objects.
 */
#include "platform/base/JsonText.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/base/Limits.h"

namespace cw {
namespace {

using nlohmann::json;

std::string Nested(int levels) {
  return std::string(static_cast<std::size_t>(levels), '[') +
         std::string(static_cast<std::size_t>(levels), ']');
}

TEST(JsonText, EveryFaultIsRefusedWithItsReasonAndLeavesTheValueAlone) {
  struct Case {
    const char* what;
    std::string text;
    JsonText::Fault fault;
    const char* why;
  };
  // The text cut short is 11 bytes long, so byte 12 in its message is one past the end, counting
  // from 1.
  const Case cases[] = {
      {"the deepest the bound allows", Nested(limits::kJsonDepth), JsonText::Fault::None, ""},
      {"one level past the bound", Nested(limits::kJsonDepth + 1), JsonText::Fault::TooDeep,
       "arrays and objects nest deeper than 128 levels"},
      {"a million levels, as a damaged file holds them", Nested(1000000), JsonText::Fault::TooDeep,
       "nest deeper than 128 levels"},
      {"cut short", R"({"a": [1, 2)", JsonText::Fault::Syntax, "not valid JSON (at byte 12)"},
      {"a number past a double", "[1e999]", JsonText::Fault::NumberTooLarge,
       "a number too large for a double"},
  };
  for (const Case& c : cases) {
    json value = "untouched";
    JsonText::Result read = JsonText::Parse(c.text, &value);
    EXPECT_EQ(read.fault, c.fault) << c.what;
    EXPECT_NE(read.Why().find(c.why), std::string::npos) << c.what << ": " << read.Why();
    if (c.fault != JsonText::Fault::None) {
      EXPECT_EQ(value, "untouched") << c.what;
    }
  }
}

TEST(JsonText, AnObjectDeepInsideIsCountedLikeAnArray) {
  std::string deep;
  // Counting from 0 up to and including the bound opens kJsonDepth + 1 objects: 129 for a bound of
  // 128.
  for (int i = 0; i <= limits::kJsonDepth; ++i) deep += "{\"k\":";
  deep += "1" + std::string(static_cast<std::size_t>(limits::kJsonDepth) + 1, '}');
  json value;
  EXPECT_EQ(JsonText::Parse(deep, &value).fault, JsonText::Fault::TooDeep);
}

}  // namespace
}  // namespace cw
