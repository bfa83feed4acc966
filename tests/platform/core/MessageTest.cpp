/*
 * Pins down how a message's argument is checked: at compile time for code that handles or sends
 * it, at run time for a name that arrives as text. The static assertions ask whether a
 * registration or a send would compile, so a wrong pairing that became acceptable would break the
 * build. The tests in the fixture send to a live object and compare what its handlers noted with
 * what was refused or logged.
 */
#include "platform/core/Message.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace cw {
namespace {

// Declarations are known to the whole process by name, and a name carries one kind of argument, so
// the prefix keeps these apart from messages declared elsewhere.
constexpr MessageName<void> Knock{"MessageTest.Knock"};
constexpr MessageName<int> Score{"MessageTest.Score"};

class Door : public Component {
 public:
  std::vector<std::string> heard;
  void Knocked() { heard.push_back("knock"); }
  void Scored(int points) { heard.push_back("score " + std::to_string(points)); }
  void Floated(float) {}
  Routine Opens() { co_return; }
  static void Reflect(TypeBuilder<Door>& t) {
    t.Message(Knock, &Door::Knocked).Message(Score, &Door::Scored);
  }
};

// What registration accepts, asked of the registration call itself.
template <class Arg, class Handler>
concept Registers = requires(TypeBuilder<Door>& t, const MessageName<Arg>& m, Handler h) {
  // Never executed, only checked for whether it compiles. Message has to turn a bad handler away
  // in its signature: an error inside its body would stop the build instead of making this false.
  t.Message(m, h);
};
static_assert(Registers<void, void (Door::*)()>);
static_assert(Registers<void, Routine (Door::*)()>);
static_assert(Registers<int, void (Door::*)(int)>);
static_assert(!Registers<void, void (Door::*)(int)>, "an integer handler for a bare message");
static_assert(!Registers<int, void (Door::*)()>, "a bare handler for an integer message");
// A routine may handle a bare message, as asserted above, but not one with an integer.
static_assert(!Registers<int, Routine (Door::*)()>, "a routine for an integer message");
static_assert(!Registers<int, void (Door::*)(float)>, "a float handler for an integer message");

// What a send accepts: exactly the argument the message carries.
template <class Arg, class... Args>
concept Sends = requires(GameObject& o, const MessageName<Arg>& m, Args... args) {
  o.SendMessage(m, args...);
};
static_assert(Sends<void>);
static_assert(Sends<void, bool>);
static_assert(Sends<int, int>);
static_assert(Sends<int, int, bool>);
// An int converts silently to bool, so without an exact match this would pass as the flag that
// says whether a receiver is required.
static_assert(!Sends<void, int>, "an integer for a bare message");
static_assert(!Sends<int>, "no integer for an integer message");
// The reverse trap: false would convert to the integer 0 and be delivered as the argument.
static_assert(!Sends<int, bool>, "a flag where the integer goes");

class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TypeRegistry::Add<Door>("MessageTestDoor");
    door = engine.CreateObject("Door")->AddComponent<Door>();
  }
  Engine engine;
  Door* door = nullptr;
};

TEST_F(MessageTest, ADeclaredMessageReachesItsHandlerWithItsArgument) {
  door->gameObject()->SendMessage(Knock);
  door->gameObject()->SendMessage(Score, 7);
  EXPECT_EQ(door->heard, (std::vector<std::string>{"knock", "score 7"}));
}

TEST_F(MessageTest, ANameFromOutsideIsCheckedAgainstItsDeclaration) {
  struct Case {
    const char* name;
    std::optional<int> argument;
    const char* refused;  // empty: delivered
    const char* heard;
  };
  const Case cases[] = {
      {"MessageTest.Knock", std::nullopt, "", "knock"},
      {"MessageTest.Score", 3, "", "score 3"},
      {"MessageTest.Knock", 3,
       "message MessageTest.Knock carries nothing, but the send has the integer 3", ""},
      {"MessageTest.Score", std::nullopt,
       "message MessageTest.Score carries an integer, but the send has none", ""},
  };
  for (const Case& c : cases) {
    door->heard.clear();
    // Taken anew for each case, so the one line counted below belongs to this send.
    std::size_t mark = Log::NextLineNumber();
    std::string refused;
    bool received =
        engine.SendMessageByName(door->gameObject(), c.name, c.argument, true, &refused);
    EXPECT_EQ(refused, c.refused) << c.name;
    EXPECT_EQ(received, std::string(c.refused).empty()) << c.name;
    EXPECT_EQ(door->heard.empty() ? "" : door->heard.front(), std::string(c.heard)) << c.name;
    // A refusal is reported twice over, in the caller's string and as one log line with the same
    // text. Delivered cases have an empty text, which could not be counted sensibly.
    if (*c.refused) {
      EXPECT_EQ(Log::Count(c.refused, mark), 1u) << c.name;
    }
  }
}

TEST_F(MessageTest, AnUndeclaredNameFromOutsideHasNoReceiver) {
  std::size_t mark = Log::NextLineNumber();
  std::string refused;
  EXPECT_FALSE(
      engine.SendMessageByName(door->gameObject(), "MessageTest.Nobody", 1, true, &refused));
  // With no declaration to check the integer against, nothing is refused; the send fails as any
  // other without a receiver does.
  EXPECT_EQ(refused, "");
  EXPECT_EQ(Log::Count("SendMessage MessageTest.Nobody has no receiver!", mark), 1u);
}

TEST_F(MessageTest, TwoDeclarationsOfOneNameThatDisagreeAreReported) {
  const MessageName<int> counted{"MessageTest.Clash"};
  const MessageName<void> bare{"MessageTest.Clash"};
  std::size_t mark = Log::NextLineNumber();
  // The clash is reported when the ids are asked for, not on construction, which happened before
  // the mark. The first to ask settles that the message carries an integer; the second shares its
  // id and causes the single log line.
  int first = counted.Id();
  EXPECT_EQ(bare.Id(), first);
  EXPECT_EQ(TypeRegistry::MessageArgOf("MessageTest.Clash"), MessageArg::Int);
  EXPECT_EQ(
      Log::Count("message MessageTest.Clash is declared to carry an integer and nothing", mark),
      1u);
}

}  // namespace
}  // namespace cw
