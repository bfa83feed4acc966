#pragma once

#include <atomic>
#include <type_traits>

namespace cw {

// What a message carries: nothing, or one integer.
enum class MessageArg { None, Int };

const char* MessageArgName(MessageArg arg);

// The part of a message declaration that does not depend on its argument: the name, what it
// carries and its interned id, looked up on first use so that a send is an index per component.
class MessageDeclaration {
 public:
  constexpr MessageDeclaration(const char* name, MessageArg arg) : name_(name), arg_(arg) {}
  MessageDeclaration(const MessageDeclaration&) = delete;
  MessageDeclaration& operator=(const MessageDeclaration&) = delete;

  const char* name() const { return name_; }
  MessageArg arg() const { return arg_; }
  // Interning also records what the name carries, so that a name that arrives as text (the
  // driver, a scene file) is checked against it.
  int Id() const {
    int id = id_.load(std::memory_order_relaxed);
    return id >= 0 ? id : Resolve();
  }

 private:
  int Resolve() const;

  const char* name_;
  MessageArg arg_;
  mutable std::atomic<int> id_{-1};
};

// A named message, declared once where its senders and receivers can both see it:
//   inline constexpr MessageName<int> AddDriftScore{"AddDriftScore"};
// `Arg` is void (the message carries nothing) or int. Senders must pass exactly that, and a
// class's handler registered for it must take exactly that (see TypeBuilder::Message).
template <class Arg>
class MessageName : public MessageDeclaration {
  static_assert(std::is_void_v<Arg> || std::is_same_v<Arg, int>,
                "a message carries nothing or one integer");

 public:
  using Argument = Arg;
  explicit constexpr MessageName(const char* name)
      : MessageDeclaration(name, std::is_void_v<Arg> ? MessageArg::None : MessageArg::Int) {}
};

}  // namespace cw
