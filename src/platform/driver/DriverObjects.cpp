/*
 * Finds game objects by path and reads, writes or calls what they carry, and does the same for
 * process-wide fields. Commands go through ObjectAt first, then FieldTarget for a field or
 * ComponentAt for a method call; Find instead walks the whole tree from the roots. The lookup
 * helpers leave the reason for a failure behind, so a command that gets nothing back just returns
 * false.
 */
#include "platform/driver/DriverImpl.h"

namespace cw {

GameObject* Driver::Impl::ObjectAt(Fields& f, const char* key) {
  std::string path;
  if (!f.Get(key, &path)) return nullptr;
  GameObject* object = engine.FindPath(path);
  if (!object) Fail("no object at " + Quoted(path));
  return object;
}

// The returned function holds this driver's pointer, so it must not outlive the driver. It reports
// through 'why' rather than Fail, which lets the caller put the field's name in front.
ObjectResolver Driver::Impl::Resolver() const {
  return [this](const std::string& path, std::string* why) -> GameObject* {
    GameObject* object = engine.FindPath(path);
    if (!object && why) *why = "no object at " + Quoted(path);
    return object;
  };
}

bool Driver::Impl::FieldTarget(Fields& f, Target* target) {
  GameObject* object = ObjectAt(f);
  std::string type, name;
  if (!object || !f.Get("component", &type) || !f.Get("field", &name)) return false;
  // DescribeField writes its reason straight into the driver's error, so a plain false is enough
  // below.
  target->field = DescribeField(type, name, &error);
  if (!target->field) return false;
  // The type is known by now, so null here means only that this object lacks the component.
  target->owner = OwnerOn(*object, type);
  if (!target->owner) return Fail(Quoted(object->path()) + " has no " + type + " component");
  return true;
}

Component* Driver::Impl::ComponentAt(Fields& f) {
  GameObject* object = ObjectAt(f);
  std::string type;
  if (!object || !f.Get("component", &type)) return nullptr;
  // Checked before the object is searched, so a misspelt type is told apart from a component the
  // object does not have.
  if (!TypeRegistry::Find(type)) {
    Fail("no component type " + Quoted(type));
    return nullptr;
  }
  Component* c = object->GetComponent(type);
  if (!c) Fail(Quoted(object->path()) + " has no " + type + " component");
  return c;
}

bool Driver::Impl::Active(Fields& f, Answer& a) {
  GameObject* object = ObjectAt(f);
  if (!object) return false;
  a["self"] = object->activeSelf();
  a["hierarchy"] = object->activeInHierarchy();
  return true;
}

bool Driver::Impl::Activate(Fields& f, Answer&) {
  GameObject* object = ObjectAt(f);
  bool value = false;
  if (!object || !f.Get("value", &value)) return false;
  object->SetActive(value);
  return true;
}

bool Driver::Impl::Get(Fields& f, Answer& a) {
  Target t;
  if (!FieldTarget(f, &t)) return false;
  a["value"] = Answer(FieldToJson(*t.field, t.owner));
  return true;
}

bool Driver::Impl::Set(Fields& f, Answer&) {
  Target t;
  // The value must be present before Raw reads it. Its type depends on the field, so FieldFromJson
  // judges it and not a typed Get.
  if (!FieldTarget(f, &t) || !f.Require("value")) return false;
  std::string why;
  if (!FieldFromJson(*t.field, t.owner, f.Raw("value"), Resolver(), &why))
    return Fail("field " + Quoted(t.field->name) + ": " + why);
  return true;
}

bool Driver::Impl::Call(Fields& f, Answer& a) {
  Component* c = ComponentAt(f);
  std::string method;
  if (!c || !f.Get("method", &method)) return false;
  MethodArgument arg;
  if (f.Has("arg")) {
    int value = 0;
    if (!f.Get("arg", &value)) return false;
    arg.number = value;
  }
  if (f.Has("text")) {
    std::string text;
    if (!f.Get("text", &text)) return false;
    arg.text = text;
  }
  std::optional<bool> answer;
  std::string refused;
  // A failed call has two causes: text in 'refused' means the call was turned down for that
  // reason, and empty text means there is no such handler.
  if (!engine.CallHandler(*c, method, arg, &answer, &refused)) {
    if (!refused.empty()) return Fail(c->typeName() + "." + refused);
    return Fail(c->typeName() + " has no handler " + Quoted(method));
  }
  // Only a handler that gave a yes or no fills this; otherwise the answer has no "value" at all.
  if (answer) a["value"] = *answer;
  return true;
}

bool Driver::Impl::Send(Fields& f, Answer& a) {
  GameObject* object = ObjectAt(f);
  std::string message;
  bool required = true;
  if (!object || !f.Get("message", &message) || !f.Optional("required", &required)) return false;
  // Optional, so that a message sent without an argument stays distinct from one sent with 0.
  std::optional<int> arg;
  if (f.Has("arg")) {
    int value = 0;
    if (!f.Get("arg", &value)) return false;
    arg = value;
  }
  // An argument that does not fit the message's declaration is refused before anything
  // receives it.
  std::string refused;
  bool received = engine.SendMessageByName(object, message, arg, required, &refused);
  if (!refused.empty()) return Fail(refused);
  // A required message nobody took is the game's error; the script hears it too.
  if (!received && required) return Fail("SendMessage " + message + " has no receiver!");
  a["received"] = received;
  return true;
}

bool Driver::Impl::Find(Fields& f, Answer& a) {
  // Each Has counts as 0 or 1: 'name' with 'tag' gives 2 and no key gives 0, and both are refused.
  int given = f.Has("name") + f.Has("tag") + f.Has("component");
  if (given != 1) return Fail("find takes exactly one of 'name', 'tag' or 'component'");
  bool includeInactive = false;
  if (!f.Optional("includeInactive", &includeInactive)) return false;
  std::string key = f.Has("name") ? "name" : f.Has("tag") ? "tag" : "component";
  std::string wanted;
  if (!f.Get(key.c_str(), &wanted)) return false;
  // Without this check a misspelt type would look like a search that found nothing.
  if (key == "component" && !TypeRegistry::Find(wanted))
    return Fail("no component type " + Quoted(wanted));

  std::vector<GameObject*> objects;
  // Parents come before their children. Unless inactive objects are asked for, one that is
  // switched off hides its whole subtree, even children that are themselves on.
  for (const auto& root : engine.roots()) CollectObjects(*root, includeInactive, objects);
  Answer paths = Answer::array();
  for (GameObject* o : objects) {
    bool match = key == "name"  ? o->name() == wanted
                 : key == "tag" ? o->tag() == wanted
                                : o->GetComponent(wanted) != nullptr;
    if (match) paths.push_back(o->path());
  }
  a["paths"] = std::move(paths);
  return true;
}

bool Driver::Impl::StaticGet(Fields& f, Answer& a) {
  std::string name;
  if (!f.Get("name", &name)) return false;
  const FieldInfo* field = StaticFields::Find(name);
  if (!field) return Fail("no process-wide field " + Quoted(name));
  // A process-wide field belongs to no object, hence the null owner.
  a["value"] = Answer(FieldToJson(*field, nullptr));
  return true;
}

bool Driver::Impl::StaticSet(Fields& f, Answer&) {
  std::string name;
  if (!f.Get("name", &name) || !f.Require("value")) return false;
  const FieldInfo* field = StaticFields::Find(name);
  if (!field) return Fail("no process-wide field " + Quoted(name));
  std::string why;
  if (!FieldFromJson(*field, nullptr, f.Raw("value"), Resolver(), &why))
    return Fail(name + ": " + why);
  return true;
}

}  // namespace cw
