#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace cw {

// The process-wide fields ("GameManager.isBoss", "LoadLevel.LevelName"), registered by their
// dotted names so that the driver can read and write them. They outlive every scene and are
// never saved; ResetAll puts every one back to its default, as a fresh launch has them. An
// object or component one of them points at is let go when it is destroyed, as a component's
// registered reference fields are.
class StaticFields {
 public:
  // A field of the caller's own; the value it holds now is its default.
  template <class T>
  static void Register(const std::string& name, T* value) {
    Register(name, value, [value, initial = *value] { *value = initial; });
  }
  template <class T>
  static void Register(const std::string& name, T* value, std::function<void()> reset) {
    FieldInfo f;
    f.name = name;
    detail::FillKind<T>(f);
    f.address = [value](void*) -> void* { return value; };
    Add(std::move(f), std::move(reset));
  }

  static const FieldInfo* Find(std::string_view name);
  static std::vector<std::string> Names();
  // Every registered field back to its default.
  static void ResetAll();
  // Visits the fields that hold objects or components (alone or in lists) with their slots.
  static void ForEachReference(const std::function<void(const FieldInfo&, void* slot)>& visit);

 private:
  static void Add(FieldInfo field, std::function<void()> reset);
};

// A process-wide field declared once, with its dotted name, its type and its default:
//   static inline ProcessField<bool> isBoss{"GameManager.isBoss", false};
// The declaration registers it in StaticFields. It reads and writes like the value it holds
// (`isBoss = true;`, `if (GameType == kMission)`, `++currentLap`, `car->name()`).
template <class T>
class ProcessField {
 public:
  ProcessField(const char* name, T initial) : value_(initial), default_(std::move(initial)) {
    StaticFields::Register(name, &value_, [this] { value_ = default_; });
  }
  ProcessField(const ProcessField&) = delete;
  ProcessField& operator=(const ProcessField&) = delete;

  ProcessField& operator=(T value) {
    value_ = std::move(value);
    return *this;
  }

  operator T&() { return value_; }
  operator const T&() const { return value_; }
  T& get() { return value_; }
  const T& get() const { return value_; }

  // A pointer field reaches through like the pointer; a number counts.
  T operator->() const { return value_; }
  ProcessField& operator++() {
    ++value_;
    return *this;
  }
  ProcessField& operator--() {
    --value_;
    return *this;
  }

  friend bool operator==(const ProcessField& field, const T& other) {
    return field.value_ == other;
  }
  // Printable where the value is (test failures show it).
  template <class Stream>
  friend auto operator<<(Stream& out, const ProcessField& field)
      -> decltype(out << std::declval<const T&>()) {
    return out << field.value_;
  }

 private:
  T value_;
  T default_;
};

}  // namespace cw
