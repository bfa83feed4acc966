/*
 * Checks that the type registry links classes whatever order they register in, and that a missing
 * piece is logged with its class and object path. A small family of components is registered once,
 * dependents first; the tests then look classes up by name and use the found accessors and
 * handlers on real objects. The tests that look classes up call RegisterFamily first, so they can
 * run alone or in any order.
 */
#include "platform/core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Message.h"

namespace cw {
namespace {

inline constexpr MessageName<void> kHonk{"Honk"};

// A small family registered in the "wrong" order on purpose: the class that inherits and the
// class that points come before the classes they build on.
class RegistryTarget : public Component {};

class RegistryBase : public Component {
 public:
  int speed = 1;
  RegistryTarget* aim = nullptr;
  int honks = 0;
  void Honk() { ++honks; }
  // Required() marks the field named just before it, so aim is required and speed is not; the
  // inheritance test checks both.
  static void Reflect(TypeBuilder<RegistryBase>& t) {
    t.Field("speed", &RegistryBase::speed)
        .Field("aim", &RegistryBase::aim)
        .Required()
        .Message(kHonk, &RegistryBase::Honk);
  }
};

class RegistryDerived : public RegistryBase {
 public:
  std::string name;
  static void Reflect(TypeBuilder<RegistryDerived>& t) {
    t.Inherit<RegistryBase>().Field("name", &RegistryDerived::name);
  }
};

class RegistryPointer : public Component {
 public:
  RegistryTarget* one = nullptr;
  std::vector<RegistryTarget*> many;
  static void Reflect(TypeBuilder<RegistryPointer>& t) {
    t.Field("one", &RegistryPointer::one).Field("many", &RegistryPointer::many);
  }
};

void RegisterFamily() {
  // The static local runs the lambda on the first call only, so several tests can call this
  // without adding the same names twice.
  static const bool registered = [] {
    TypeRegistry::Add<RegistryDerived>("RegistryDerived");
    TypeRegistry::Add<RegistryPointer>("RegistryPointer");
    TypeRegistry::Add<RegistryBase>("RegistryBase");
    TypeRegistry::Add<RegistryTarget>("RegistryTarget");
    return true;
  }();
  (void)registered;
}

TEST(TypeRegistry, AClassInheritsItsBaseWhetherTheBaseRegistersBeforeOrAfter) {
  RegisterFamily();
  const TypeInfo* derived = TypeRegistry::Find("RegistryDerived");
  ASSERT_NE(derived, nullptr);
  // Two fields from the base and one of its own. The inherited ones come first, in the order the
  // base declared them.
  ASSERT_EQ(derived->fields.size(), 3u);
  EXPECT_EQ(derived->fields[0].name, "speed");
  EXPECT_EQ(derived->fields[1].name, "aim");
  EXPECT_EQ(derived->fields[2].name, "name");
  // What the base declares required stays required in the class that inherits it.
  EXPECT_TRUE(derived->fields[1].required);
  EXPECT_FALSE(derived->fields[0].required);
  EXPECT_FALSE(derived->fields[2].required);

  // The inherited accessors and handlers reach the base's part of the object.
  GameObject object("Car");
  // The accessor was declared on the base but is handed a RegistryDerived pointer, so the write
  // must land in the base part of the object.
  auto* car = object.AddComponent<RegistryDerived>();
  *static_cast<int*>(derived->FindField("speed")->address(car)) = 9;
  EXPECT_EQ(car->speed, 9);
  const MessageHandler* honk = derived->FindHandler(kHonk.Id());
  ASSERT_NE(honk, nullptr);
  // Honk carries nothing, so the handler gets an empty argument.
  honk->call(*car, std::nullopt);
  EXPECT_EQ(car->honks, 1);
}

TEST(TypeRegistry, ReferenceFieldsNameTheirClassWhetherItRegistersBeforeOrAfter) {
  RegisterFamily();
  const TypeInfo* pointer = TypeRegistry::Find("RegistryPointer");
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->FindField("one")->RefTypeName(), "RegistryTarget");
  // For a vector of pointers the name is that of the element class.
  EXPECT_EQ(pointer->FindField("many")->RefTypeName(), "RegistryTarget");
  EXPECT_EQ(TypeRegistry::Find("RegistryDerived")->FindField("aim")->RefTypeName(),
            "RegistryTarget");
  // Fields that point at no component class name none.
  EXPECT_EQ(TypeRegistry::Find("RegistryDerived")->FindField("name")->RefTypeName(), "");
}

TEST(TypeRegistry, AMissingPieceIsReportedWithTheClassAndTheObjectPath) {
  RegisterFamily();
  GameObject canvas("Canvas");
  GameObject* tip = canvas.AddChild(std::make_unique<GameObject>("Tip"));
  auto* pointer = tip->AddComponent<RegistryPointer>();
  // Taken before the reports, so lines logged by earlier tests are not counted among the two.
  std::size_t since = Log::NextLineNumber();
  ReportMissing(*pointer, "label");
  ReportMissing(*pointer, "clip to play", LogLevel::Warning);
  std::vector<LogLine> lines = Log::Since(since);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_EQ(lines[0].text, "RegistryPointer on Canvas/Tip has no label");
  EXPECT_EQ(lines[1].level, LogLevel::Warning);
  EXPECT_EQ(lines[1].text, "RegistryPointer on Canvas/Tip has no clip to play");
}

}  // namespace
}  // namespace cw
