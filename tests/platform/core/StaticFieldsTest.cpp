/*
 * Checks that a process-wide field is the same storage the static-field table finds, writes and
 * resets, and that fields holding pointers drop them when the object or component is destroyed.
 * The four fields are shared by both tests, so each test resets them. The second test builds a new
 * engine and scene for each way of destroying, and the Scene constructor refills the fields.
 */
#include "platform/core/StaticFields.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace cw {
namespace {

class Held : public Component {};

ProcessField<int> laps{"StaticFieldsTest.laps", 2};
ProcessField<GameObject*> heldObject{"StaticFieldsTest.object", nullptr};
ProcessField<Held*> heldComponent{"StaticFieldsTest.component", nullptr};
ProcessField<std::vector<GameObject*>> heldList{"StaticFieldsTest.list", {}};

TEST(StaticFields, AProcessFieldIsTheValueTheTableReadsAndResets) {
  const FieldInfo* field = StaticFields::Find("StaticFieldsTest.laps");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->kind, FieldKind::Int);
  EXPECT_EQ(field->address(nullptr), &laps.get());
  laps = 5;
  ++laps;
  EXPECT_EQ(laps, 6);
  *static_cast<int*>(field->address(nullptr)) = 9;
  EXPECT_EQ(laps, 9);
  StaticFields::ResetAll();
  EXPECT_EQ(laps, 2);
}

// A car with a component, under a parent, and another object; the process-wide fields hold
// the car, its component, and both objects in a list.
struct Scene {
  // Member order matters: the initialisers below call the engine, and the car needs its parent.
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  GameObject* parent = engine->CreateObject("Parent");
  GameObject* car = engine->CreateObject("Car", parent);
  Held* part = car->AddComponent<Held>();
  GameObject* other = engine->CreateObject("Other");
  Scene() {
    heldObject = car;
    heldComponent = part;
    heldList = std::vector<GameObject*>{car, other};
  }
};

TEST(StaticFields, ReferencesLetGoOfWhatIsDestroyedAndOnlyOfThat) {
  TypeRegistry::Add<Held>("StaticFieldsTestHeld");
  struct Case {
    const char* what;
    std::function<void(Scene&)> destroy;
    bool carGone;
    bool partGone;
    bool otherGone;
  };
  const Case cases[] = {
      {"the car", [](Scene& s) { s.engine->Destroy(s.car); }, true, true, false},
      {"its parent", [](Scene& s) { s.engine->Destroy(s.parent); }, true, true, false},
      {"the component alone", [](Scene& s) { s.engine->Destroy(s.part); }, false, true, false},
      {"another object", [](Scene& s) { s.engine->Destroy(s.other); }, false, false, true},
      {"the whole scene", [](Scene& s) { s.engine.reset(); }, true, true, true},
  };
  for (const Case& c : cases) {
    Scene s;
    // Copied before the destroy and only compared afterwards, since the pointers may dangle by
    // then.
    GameObject* car = s.car;
    Held* part = s.part;
    GameObject* other = s.other;
    c.destroy(s);
    // The last case has already deleted the engine, so there is no frame to run.
    if (s.engine) s.engine->Frame();
    EXPECT_EQ(heldObject, c.carGone ? nullptr : car) << c.what;
    EXPECT_EQ(heldComponent, c.partGone ? nullptr : part) << c.what;
    // A destroyed object leaves null in its slot and the list keeps its length: without the car it
    // is {nullptr, other}.
    EXPECT_EQ(heldList.get(),
              (std::vector<GameObject*>{c.carGone ? nullptr : car, c.otherGone ? nullptr : other}))
        << c.what;
  }
  StaticFields::ResetAll();
}

}  // namespace
}  // namespace cw
