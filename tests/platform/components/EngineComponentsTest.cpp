/*
 * Holds the registered engine components to the names that scene files use for them, and checks a
 * few behaviours that depend on the registration. The table-driven test goes from a type name to
 * its fields and to the class that the name creates; others check enumeration names and the type
 * names of references. Two tests need a live engine, one for the choice of main camera and one for
 * a field that refuses writes. The fixture registers the components before each test, so
 * registration has to bear being repeated in one process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/components/Camera.h"
#include "platform/components/NavMeshAgent.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/TypeRegistry.h"

namespace cw {
namespace {

// One row of the table: a type name and the fields it must at least offer. Further fields go
// unnoticed, as with lightType, which Light also answers to but its row omits. An empty list, as
// for AudioListener, checks the type alone.
struct Registered {
  const char* type;
  std::vector<std::string> fields;
};

// The names scene files and the driver use; a rename here breaks every scene that names it.
const Registered kRegistered[] = {
    {"Label", {"text", "color", "fontSize", "rect", "anchor", "enabled"}},
    {"Sprite", {"spriteName", "color", "fillAmount", "rect", "anchor"}},
    {"Button", {"isEnabled", "rect", "anchor"}},
    {"Toggle", {"value", "group", "rect", "anchor"}},
    {"Slider", {"value", "rect", "anchor"}},
    {"Image", {"texture", "rect", "anchor", "color"}},
    {"TextInput", {"label", "prompt"}},
    {"FloatingText", {"TotalPoints", "StyleLabel"}},
    {"TextMesh", {"text", "color", "size"}},
    {"Camera",
     {"fieldOfView", "nearClip", "farClip", "depth", "orthographic", "orthographicSize",
      "clearColor", "targetTexture"}},
    {"AudioListener", {}},
    {"Light", {"type", "color", "intensity", "range"}},
    {"MeshRenderer", {"mesh", "materials"}},
    {"AudioSource", {"clip", "volume", "pitch", "mute", "loop", "playOnAwake"}},
    {"Rigidbody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "centerOfMass"}},
    {"BoxCollider", {"isTrigger", "center", "size"}},
    {"SphereCollider", {"isTrigger", "center", "radius"}},
    {"CapsuleCollider", {"isTrigger", "center", "radius", "height"}},
    {"MeshCollider", {"isTrigger", "mesh"}},
    {"NavMeshAgent",
     {"speed", "path", "velocity", "destination", "stoppingDistance", "remainingDistance",
      "pathStatus", "hasPath", "corners"}},
};

class EngineComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterEngineComponents(); }
};

TEST_F(EngineComponentsTest, EveryEngineComponentAnswersToItsSceneFileNames) {
  for (const Registered& r : kRegistered) {
    SCOPED_TRACE(r.type);
    const TypeInfo* info = TypeRegistry::Find(r.type);
    // Stops the whole loop at the first unknown type, since info is dereferenced below; the trace
    // names the type.
    ASSERT_NE(info, nullptr);
    for (const std::string& field : r.fields) EXPECT_NE(info->FindField(field), nullptr) << field;
    // What the loader creates by the name must be the class the game looks components up by.
    auto created = TypeRegistry::Create(*info);
    // typeid of the dereferenced object gives its real class, not Component. Looking that class up
    // must lead back to the same registration, which closes the circle from name to object to
    // class.
    EXPECT_EQ(TypeRegistry::Find(typeid(*created)), info);
  }
}

TEST_F(EngineComponentsTest, EnumerationsReadByTheirSceneFileNames) {
  const FieldInfo* anchor = TypeRegistry::Find("Label")->FindField("anchor");
  // Compared as an ordered list, so a reordering fails here just as a renaming does.
  EXPECT_EQ(anchor->enumNames,
            (std::vector<std::string>{"topLeft", "top", "topRight", "left", "center", "right",
                                      "bottomLeft", "bottom", "bottomRight"}));
  // Scene files cannot say "type" for a light's kind: that key names the component class.
  for (const char* name : {"type", "lightType"}) {
    SCOPED_TRACE(name);
    const FieldInfo* light = TypeRegistry::Find("Light")->FindField(name);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->enumNames, (std::vector<std::string>{"Directional", "Point"}));
  }
}

TEST_F(EngineComponentsTest, ReferencesToLabelsNameTheLabelClass) {
  // Errors about a wrong reference quote this.
  EXPECT_EQ(TypeRegistry::Find("TextInput")->FindField("label")->RefTypeName(), "Label");
  EXPECT_EQ(TypeRegistry::Find("FloatingText")->FindField("StyleLabel")->RefTypeName(), "Label");
}

TEST_F(EngineComponentsTest, TheMainCameraIsTheFirstEnabledOneTaggedSo) {
  Engine engine;
  // Each camera before the wanted one misses a single condition: the first has no tag, the second
  // sits on an inactive object, the third is itself disabled. The third shares its object with the
  // wanted one, so the search must go on past an object's first camera.
  GameObject* untagged = engine.CreateObject("Minimap");
  untagged->AddComponent<Camera>();
  GameObject* hidden = engine.CreateObject("Hidden");
  hidden->SetTag("MainCamera");
  hidden->AddComponent<Camera>();
  hidden->SetActive(false);
  GameObject* chase = engine.CreateObject("Chase");
  chase->SetTag("MainCamera");
  chase->AddComponent<Camera>()->SetEnabled(false);
  auto* wanted = chase->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), wanted);
  wanted->SetEnabled(false);
  // With no tagged camera left enabled the answer is null; the untagged minimap camera is not used
  // as a fallback.
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(EngineComponentsTest, AnAgentsVelocityCannotBeWrittenFromOutside) {
  Engine engine;
  auto* agent = engine.CreateObject("Rival")->AddComponent<NavMeshAgent>();
  agent->SetVelocity({1, 0, 2});
  const FieldInfo* f = agent->type()->FindField("velocity");
  Component& owner = *agent;
  std::size_t mark = Log::NextLineNumber();
  *static_cast<Vector3*>(f->address(&owner)) = Vector3(9, 9, 9);
  // A write through the registry takes two steps: store the value at the field's address, then
  // report the change. The report is where the write is undone, so afterwards both the accessor
  // and the field read (1, 0, 2) again, and one line is logged.
  f->changed(&owner);
  EXPECT_EQ(agent->velocity(), Vector3(1, 0, 2));
  EXPECT_EQ(*static_cast<Vector3*>(f->address(&owner)), Vector3(1, 0, 2));
  EXPECT_EQ(Log::Count("read only", mark), 1u);
}

}  // namespace
}  // namespace cw
