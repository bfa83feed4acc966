// One file: the builder below is a single pass over a scene and its prefabs whose steps share
// its state (the documents open, the references waiting for their objects, the counts against
// the limits); its JSON reading is SceneDocument's.
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/base/CountingIterator.h"
#include "platform/base/Limits.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/FieldJson.h"
#include "platform/scene/SceneDocument.h"

namespace cw {

using nlohmann::json;

namespace {

// Cuts the text before quoting it, so one very long name from a file cannot swamp the error line
// it appears in.
std::string Quoted(const std::string& s) {
  return "\"" + ShortenForError(s) + "\"";
}

std::string Count(std::size_t n) {
  return std::to_string(n);
}

// ------------------------------------------------------------------ small helpers

const char* TypeWord(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

// Decides in WriteField whether a value is written at once or queued for ResolveAll. A kind that
// names objects has to be listed here: left out, it would be written during the first pass with a
// null resolver and before its target exists.
bool IsReferenceKind(FieldKind kind) {
  return kind == FieldKind::Object || kind == FieldKind::Component ||
         kind == FieldKind::ObjectList || kind == FieldKind::ComponentList;
}

// Fields that write straight into a transform's own members.
const FieldInfo& RawField(FieldKind kind) {
  static const FieldInfo vector3 = [] {
    FieldInfo f;
    f.name = "vector3";
    f.kind = FieldKind::Vector3;
    f.address = [](void* slot) { return slot; };
    return f;
  }();
  static const FieldInfo rotation = [] {
    FieldInfo f;
    f.name = "rotation";
    f.kind = FieldKind::Quaternion;
    f.address = [](void* slot) { return slot; };
    return f;
  }();
  return kind == FieldKind::Quaternion ? rotation : vector3;
}

// Where a component field of a similar spelling exists, the error names it.
std::string DidYouMean(const TypeInfo& type, const std::string& field) {
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::string wanted = lower(field);
  for (const FieldInfo& f : type.fields)
    if (lower(f.name) == wanted) return " (did you mean " + Quoted(f.name) + "?)";
  return {};
}

// A field's `changed` hook is game code; what it throws is reported at the field it was for.
bool WriteGuarded(const FieldInfo& field, void* owner, const json& value,
                  const ObjectResolver& resolve, std::string* why,
                  ComponentIndex* components = nullptr) {
  try {
    return FieldFromJson(field, owner, value, resolve, why, components);
  } catch (const std::exception& e) {
    *why = std::string("the component's code threw: ") + e.what();
  } catch (...) {
    *why = "the component's code threw";
  }
  return false;
}

// ------------------------------------------------------------------ building

// The file an entry was written in, and what "./" means there.
struct FileContext {
  const SceneDocument* doc = nullptr;
  // The root of the prefab instance this file describes; null in a scene file.
  GameObject* prefabRoot = nullptr;
  // Prefabs being instanced around this file, outermost first: the cycle check.
  std::vector<std::string> chain;
  // ", in prefab X instanced at file:line" for each instancing around this file; shared by
  // everything read from one instance. Null in a scene file.
  std::shared_ptr<const std::string> via;
};

// Every object of a build by its path, so that finding one costs the length of the path
// rather than a walk past its siblings, and a build with many references stays linear. Objects
// join as they are attached, parents first and children in order (the order of a depth-first
// walk), so the first object at a path is the one GameObject::FindChild finds.
class PathIndex {
 public:
  // The object must already hang under its parent, and the parent must have been added first,
  // because the parent's path number is half of the key. The name is read here once, so renaming
  // an object afterwards would leave it filed under the old name.
  void Add(GameObject& object) {
    std::size_t parent = 0;  // the scene root
    if (object.parent()) {
      auto it = at_.find(object.parent());
      if (it != at_.end()) parent = it->second.path;
    }
    // The next free number is the current size of `objects_`, which starts at 1 because slot 0
    // stands for the scene root. The list grows only when the key is new, keeping numbers and
    // slots in step.
    auto [it, added] = ids_.emplace(Key{parent, object.name()}, objects_.size());
    if (added) objects_.emplace_back();
    objects_[it->second].push_back(&object);
    // `at_` gains one entry per object, so its size serves as a rising sequence number. Each list
    // in `objects_` is thereby sorted by `order`, which the binary search in Find depends on.
    at_[&object] = {it->second, at_.size()};
  }

  // As anchor->FindChild(path) would find it, or from the scene root for no anchor.
  GameObject* Find(const GameObject* anchor, std::string_view path) const {
    std::size_t id = 0, segments = 0;
    if (anchor) {
      auto it = at_.find(anchor);
      if (it == at_.end()) return nullptr;
      id = it->second.path;
    }
    if (path.empty()) return nullptr;
    // For "A/B", of length 3, the first slash is at 1, giving "A" and start 2; no further slash
    // means the end, 3, giving "B" and start 4, which ends the loop with two segments. The
    // comparison is <= so that a trailing slash, as in "A/", yields an empty last name and does
    // not quietly match "A".
    for (std::size_t start = 0; start <= path.size(); ++segments) {
      std::size_t slash = std::min(path.find('/', start), path.size());
      auto it = ids_.find(Key{id, std::string(path.substr(start, slash - start))});
      if (it == ids_.end()) return nullptr;
      id = it->second;
      start = slash + 1;
    }
    const std::vector<GameObject*>& found = objects_[id];
    // Without an anchor the object that joined first wins, as a depth-first search from the roots
    // would have it.
    if (!anchor) return found.empty() ? nullptr : found.front();
    // The first at that path after the anchor; if it is not below the anchor, nothing is.
    std::size_t after = at_.at(anchor).order;
    // Descendants join after their ancestor and before its next sibling, so the first entry later
    // than the anchor is the only candidate. Take Wheel, Hub, Wheel, Hub with orders 0 to 3: from
    // the second Wheel (2) the search skips the Hub at 1 and lands on the Hub at 3.
    auto it = std::upper_bound(
        found.begin(), found.end(), after,
        [&](std::size_t order, const GameObject* o) { return order < at_.at(o).order; });
    if (it == found.end()) return nullptr;
    const GameObject* up = *it;
    // Climbs as many parents as the path had names, which must end at the anchor. Had the first
    // Wheel no Hub, the search from it would land on the second Wheel's Hub; one step up is then
    // the wrong Wheel, and the answer is nullptr.
    for (std::size_t i = 0; i < segments && up; ++i) up = up->parent();
    return up == anchor ? *it : nullptr;
  }

 private:
  struct Key {
    std::size_t parent;
    std::string name;
    bool operator==(const Key&) const = default;
  };
  // Mixes the parent's number into the hash so that a name used under many parents, such as "Body"
  // in each of a hundred instances, does not pile up in one bucket.
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<std::string>()(k.name) ^ (k.parent * 0x9E3779B97F4A7C15ull);
    }
  };
  struct Entry {
    std::size_t path;
    std::size_t order;
  };
  std::unordered_map<Key, std::size_t, KeyHash> ids_;
  // Starts with one empty list for number 0, which is why the first real path is numbered 1.
  std::vector<std::vector<GameObject*>> objects_{1};  // by path id; 0 is the scene root
  std::unordered_map<const GameObject*, Entry> at_;
};

// A component the build made, and where its entry was written.
struct MadeComponent {
  Component* component = nullptr;
  const SceneDocument* doc = nullptr;
  int line = 0;
  std::shared_ptr<const std::string> via;
};

// A reference waits until every object it could name exists.
struct PendingRef {
  Component* owner = nullptr;
  const FieldInfo* field = nullptr;
  const json* value = nullptr;
  const SceneDocument* doc = nullptr;
  int line = 0;
  GameObject* prefabRoot = nullptr;
  std::string label;  // how the error names the field
  std::shared_ptr<const std::string> via;
  // Set when a later write to the same field takes over. The entry stays in the list, since
  // `latest_` holds positions in it and removing one would shift the rest.
  bool superseded = false;
};

// Serves one build: call BuildScene or BuildLonePrefab once, then ResolveAll if that succeeded.
// The first pass creates objects and writes plain values while queueing references; the second
// writes the references and runs the checks that need finished objects. Counts and indexes are not
// reset between calls. A failure leaves a partial tree in the caller's `roots`, for the caller to
// drop. The scene document must outlive the builder's work.
class Builder {
 public:
  Builder(const SceneLoader& loader, std::string* error) : loader_(loader), error_(error) {}

  // A scene file: every entry of "objects" becomes a root.
  bool BuildScene(const SceneDocument& doc, std::vector<std::unique_ptr<GameObject>>* roots) {
    // Set only for scenes. A prefab built on its own skips the check, so its required fields may
    // still be missing or null when it is returned.
    checkRequired_ = true;
    FileContext ctx;
    ctx.doc = &doc;
    const json* objects = Objects(ctx);
    if (!objects) return false;
    for (std::size_t i = 0; i < objects->size(); ++i) {
      if (!BuildEntry((*objects)[i], ctx, nullptr, roots, nullptr, nullptr, i, 0)) return false;
    }
    return true;
  }

  // One prefab on its own, for Instantiate.
  GameObject* BuildLonePrefab(const std::string& prefab,
                              std::vector<std::unique_ptr<GameObject>>* roots) {
    FileContext outside;
    // The empty context has no document and no chain, so errors about the prefab itself carry no
    // "file:line" prefix. Passing no name lets the root keep the one its own file gives it.
    return Instance(prefab, nullptr, outside, 0, nullptr, roots, 0);
  }

  // The second pass: each reference against the finished objects; then, in a scene, the
  // fields its components cannot work without.
  bool ResolveAll() {
    for (const PendingRef& ref : pending_) {
      if (ref.superseded) continue;
      // Captures the loop's `ref` by reference, which is sound because the resolver is used only
      // within this turn of the loop.
      ObjectResolver resolve = [&](const std::string& path, std::string* why) {
        return Find(ref.prefabRoot, path, why);
      };
      std::string why;
      if (!WriteGuarded(*ref.field, ref.owner, *ref.value, resolve, &why, &components_))
        return Fail(Where(ref), ref.line, ref.owner->gameObject()->path(), Label(ref), why);
    }
    return CountWhatBuildersBuild() && (!checkRequired_ || CheckRequired());
  }

 private:
  // Rebuilds just enough context for an error message. `prefabRoot` and `chain` stay empty, so the
  // result is not fit for building from.
  static FileContext Where(const PendingRef& ref) {
    FileContext ctx;
    ctx.doc = ref.doc;
    ctx.via = ref.via;
    return ctx;
  }

  // WriteField stores a label only where it differs from "Type.field", as with an override key
  // such as "Body:Light.range"; the common form is put together here when an error needs it.
  static std::string Label(const PendingRef& ref) {
    return ref.label.empty() ? ref.owner->typeName() + "." + ref.field->name : ref.label;
  }

  // What components build when they wake counts against the same limits as what the files
  // list: a thousand track builders in a small file would otherwise build for minutes.
  bool CountWhatBuildersBuild() {
    for (const MadeComponent& made : made_) {
      Component& c = *made.component;
      Component::Builds builds = c.WillBuild();
      if (builds.objects == 0 && builds.components == 0) continue;
      objectCount_ += builds.objects;
      componentCount_ += builds.components;
      if (objectCount_ <= limits::kObjectsPerScene &&
          componentCount_ <= limits::kComponentsPerScene)
        continue;
      FileContext ctx;
      ctx.doc = made.doc;
      ctx.via = made.via;
      return Fail(ctx, made.line, c.gameObject()->path(), c.typeName(),
                  "builds " + Count(builds.objects) + " objects and " + Count(builds.components) +
                      " components when it wakes; with the rest of the scene that is more than " +
                      Count(limits::kObjectsPerScene) + " objects or " +
                      Count(limits::kComponentsPerScene) +
                      " components, the limits for one scene with its prefabs");
    }
    return true;
  }

  // A required field the files leave out, or a required reference they leave at null; a
  // component the class needs beside it that its object lacks.
  bool CheckRequired() {
    for (const MadeComponent& made : made_) {
      Component& c = *made.component;
      if (const Requirement* lacking = LackingBeside(c)) {
        FileContext ctx;
        ctx.doc = made.doc;
        ctx.via = made.via;
        // The lookup serves only the message: a required class that is not registered has no name
        // to show, and a general phrase stands in.
        const TypeInfo* needed = TypeRegistry::Find(lacking->type);
        return Fail(ctx, made.line, c.gameObject()->path(), c.typeName(),
                    "needs " + (needed ? needed->name : std::string("a component it names")) +
                        " on the same object, and it has none");
      }
      for (const FieldInfo& field : c.type()->fields) {
        if (!field.required) continue;
        std::string why = c.typeName() + " cannot work without it (a required field)";
        auto key = std::make_pair(static_cast<const void*>(&c), &field);
        // WriteField notes a required field when a file supplies it, even as null. A default set
        // by the component's own constructor does not count, so a required field has to appear in
        // a file.
        if (!written_.count(key)) {
          FileContext ctx;
          ctx.doc = made.doc;
          ctx.via = made.via;
          return Fail(ctx, made.line, c.gameObject()->path(), c.typeName() + "." + field.name,
                      "missing, and " + why);
        }
        if (IsNull(field, c)) {
          // `at` cannot miss here. IsNull is true only for single references, the field is known
          // to have been written, and WriteField puts such a write in both `written_` and
          // `latest_`. The entry found is the last write, so an override that sets null is blamed
          // at its own line.
          const PendingRef& ref = pending_[latest_.at(key)];
          return Fail(Where(ref), ref.line, c.gameObject()->path(), Label(ref), "null, and " + why);
        }
      }
    }
    return true;
  }

  // Returns the first unmet requirement in declaration order, or nullptr when the object has them
  // all. Order on the object does not matter, because this runs once the whole build is done and
  // later components are present too.
  static const Requirement* LackingBeside(const Component& c) {
    for (const Requirement& r : c.type()->requirements) {
      bool found = false;
      for (const auto& other : c.gameObject()->components()) found = found || r.is(other.get());
      if (!found) return &r;
    }
    return nullptr;
  }

  // Applies to the two single-reference kinds. Lists and plain values answer false, so a required
  // list that is written but empty passes. A component field is read through `readRef`, because
  // its slot holds a pointer of the field's own class.
  static bool IsNull(const FieldInfo& field, Component& c) {
    void* slot = field.address(&c);
    if (field.kind == FieldKind::Object) return *static_cast<GameObject**>(slot) == nullptr;
    if (field.kind == FieldKind::Component) return !field.readRef || !field.readRef(slot);
    return false;
  }

  // Builds the message as place, object, field, then reason, leaving out what is empty and the
  // line when it is 0. It returns false so that bool callers can write `return Fail(...)`; those
  // that return a pointer call it and then return nullptr.
  bool Fail(const FileContext& ctx, int line, const std::string& object, const std::string& field,
            const std::string& message) {
    std::string out;
    if (ctx.doc) {
      out = ctx.doc->file;
      if (line > 0) out += ":" + std::to_string(line);
      out += ": ";
    }
    // Paths and keys come from the file: long ones are cut, as any quoted value is.
    if (!object.empty())
      out += "object \"" + ShortenForError(object, 4 * limits::kQuotedChars) + "\": ";
    if (!field.empty())
      out += "field \"" + ShortenForError(field, 2 * limits::kQuotedChars) + "\": ";
    out += message;
    // `via` starts with ", " so that nested instancings join up by plain concatenation. Dropping
    // those two characters gives, for prefab B inside prefab A: (in prefab "B" instanced at
    // a.json:12, in prefab "A" instanced at scene.json:5).
    if (ctx.via) out += " (" + ctx.via->substr(2) + ")";
    if (error_) *error_ = std::move(out);
    return false;
  }

  // Gives 0, which Fail leaves out, when there is no document or the value has no recorded line.
  // The lookup goes by address, so `value` has to be the element inside the document's own tree
  // and not a copy.
  int Line(const FileContext& ctx, const json& value) const {
    return ctx.doc ? ctx.doc->LineOf(value) : 0;
  }

  // The file's "objects" array, after checking the file's outer shape.
  const json* Objects(const FileContext& ctx) {
    const json& root = ctx.doc->root;
    if (!root.is_object()) {
      Fail(ctx, Line(ctx, root), "", "",
           std::string("expected an object {\"objects\": [...]}, found ") + TypeWord(root));
      return nullptr;
    }
    // Unknown keys are reported before a missing "objects", so a misspelt "object" is shown as the
    // wrong key rather than as an absence.
    for (auto it = root.begin(); it != root.end(); ++it) {
      if (it.key() != "objects") {
        Fail(ctx, Line(ctx, *it), "", it.key(), "unknown key; a file holds only \"objects\"");
        return nullptr;
      }
    }
    auto objects = root.find("objects");
    if (objects == root.end()) {
      Fail(ctx, Line(ctx, root), "", "objects", "missing: a file is {\"objects\": [...]}");
      return nullptr;
    }
    if (!objects->is_array()) {
      Fail(ctx, Line(ctx, *objects), "", "objects",
           std::string("expected an array of objects, found ") + TypeWord(*objects));
      return nullptr;
    }
    return &*objects;
  }

  // Names an object that does not exist yet, in the form GameObject paths have once it is
  // attached.
  static std::string ChildPath(const GameObject* parent, const std::string& name) {
    return parent ? parent->path() + "/" + name : name;
  }

  // An object's name: required, and free of the separator that paths use.
  bool ReadName(const json& entry, const FileContext& ctx, const GameObject* parent,
                std::size_t index, std::string* name) {
    // Until the name is known, errors show its position, counted from 0: the third nameless child
    // of "Yard" is "Yard/<object 2>".
    std::string unnamed = ChildPath(parent, "<object " + std::to_string(index) + ">");
    auto it = entry.find("name");
    if (it == entry.end()) return Fail(ctx, Line(ctx, entry), unnamed, "name", "missing");
    if (!it->is_string() || it->get_ref<const std::string&>().empty())
      return Fail(ctx, Line(ctx, *it), unnamed, "name",
                  std::string("expected a non-empty string, found ") + TypeWord(*it));
    *name = it->get<std::string>();
    if (name->find('/') != std::string::npos)
      return Fail(ctx, Line(ctx, *it), unnamed, "name",
                  "a name cannot hold \"/\", which separates the parts of a path");
    return true;
  }

  // The parts of `entry` that both plain objects and prefab instances carry.
  bool ApplyCommon(const json& entry, const FileContext& ctx, GameObject& object) {
    if (auto it = entry.find("tag"); it != entry.end()) {
      if (!it->is_string())
        return Fail(ctx, Line(ctx, *it), object.path(), "tag",
                    std::string("expected a string, found ") + TypeWord(*it));
      object.SetTag(it->get<std::string>());
    }
    if (auto it = entry.find("active"); it != entry.end()) {
      if (!it->is_boolean())
        return Fail(ctx, Line(ctx, *it), object.path(), "active",
                    std::string("expected true or false, found ") + TypeWord(*it));
      object.SetActive(it->get<bool>());
    }
    if (auto it = entry.find("transform"); it != entry.end()) {
      if (!it->is_object())
        return Fail(ctx, Line(ctx, *it), object.path(), "transform",
                    std::string("expected an object, found ") + TypeWord(*it));
      // Only the listed parts are written. An instance entry with just "position" keeps the
      // rotation and scale from its prefab.
      for (auto part = it->begin(); part != it->end(); ++part) {
        if (!TransformPart(ctx, object, part.key(), *part, "transform." + part.key())) return false;
      }
    }
    return true;
  }

  // Reached both from a "transform" object and from a "Transform.position" key in "set"; `label`
  // is how the file spelt it, so the error matches what the author wrote.
  bool TransformPart(const FileContext& ctx, GameObject& object, const std::string& part,
                     const json& value, const std::string& label) {
    Transform& t = object.transform();
    void* slot = nullptr;
    FieldKind kind = FieldKind::Vector3;
    if (part == "position") {
      slot = &t.localPosition;
    } else if (part == "rotation") {
      slot = &t.localRotation;
      kind = FieldKind::Quaternion;
    } else if (part == "scale") {
      slot = &t.localScale;
    } else {
      return Fail(ctx, Line(ctx, value), object.path(), label,
                  "unknown; a transform has position, rotation and scale");
    }
    std::string why;
    if (!FieldFromJson(RawField(kind), slot, value, nullptr, &why))
      return Fail(ctx, Line(ctx, value), object.path(), label, why);
    return true;
  }

  // A field of a component from a file: values now, references after the whole build.
  bool WriteField(const FileContext& ctx, Component& component, const FieldInfo& field,
                  const json& value, const std::string& label) {
    // The pair of component and field description identifies one field on one component, so two
    // components of the same class on an object are kept apart.
    auto key = std::make_pair(static_cast<const void*>(&component), &field);
    if (field.required) written_.insert(key);
    if (IsReferenceKind(field.kind)) {
      // A later write of the same field (a prefab override) replaces an earlier one, and only
      // the last is resolved: the prefab's own default may point at what the scene lacks.
      auto [it, added] = latest_.emplace(key, pending_.size());
      if (!added) {
        pending_[it->second].superseded = true;
        it->second = pending_.size();
      }
      PendingRef ref;
      ref.owner = &component;
      ref.field = &field;
      ref.value = &value;
      ref.doc = ctx.doc;
      ref.line = Line(ctx, value);
      ref.prefabRoot = ctx.prefabRoot;
      if (label != component.typeName() + "." + field.name) ref.label = label;
      ref.via = ctx.via;
      pending_.push_back(std::move(ref));
      return true;
    }
    std::string why;
    if (!WriteGuarded(field, &component, value, nullptr, &why))
      return Fail(ctx, Line(ctx, value), component.gameObject()->path(), label, why);
    return true;
  }

  bool BuildComponents(const json& list, const FileContext& ctx, GameObject& object) {
    if (!list.is_array())
      return Fail(ctx, Line(ctx, list), object.path(), "components",
                  std::string("expected an array, found ") + TypeWord(list));
    // The whole list is counted before a single component is made. If the limit were 100 with 95
    // counted, a list of 6 would be refused outright and a list of 5 accepted.
    if (componentCount_ + list.size() > limits::kComponentsPerScene)
      return Fail(ctx, Line(ctx, list), object.path(), "components",
                  "more than " + Count(limits::kComponentsPerScene) +
                      " components, the limit for one scene with its prefabs");
    componentCount_ += list.size();
    for (const json& entry : list) {
      if (!entry.is_object())
        return Fail(ctx, Line(ctx, entry), object.path(), "components",
                    std::string("expected an object {\"type\": ...}, found ") + TypeWord(entry));
      auto typeIt = entry.find("type");
      if (typeIt == entry.end())
        return Fail(ctx, Line(ctx, entry), object.path(), "type", "missing from a component");
      if (!typeIt->is_string())
        return Fail(ctx, Line(ctx, *typeIt), object.path(), "type",
                    std::string("expected a component type name, found ") + TypeWord(*typeIt));
      const std::string& typeName = typeIt->get_ref<const std::string&>();
      const TypeInfo* type = TypeRegistry::Find(typeName);
      // A class that is registered but has no `create` cannot be built from a file and is refused
      // like an unknown one.
      if (!type || !type->create) {
        std::string hint = typeName == "Transform"
                               ? "; every object has a transform: use its \"transform\" key"
                               : "";
        return Fail(ctx, Line(ctx, *typeIt), object.path(), "type",
                    "unknown component type " + Quoted(typeName) + hint);
      }
      std::unique_ptr<Component> made;
      try {
        made = TypeRegistry::Create(*type);
      } catch (const std::exception& e) {
        return Fail(ctx, Line(ctx, *typeIt), object.path(), "type",
                    "creating " + typeName + " threw: " + e.what());
      }
      // The component joins its object before its fields are written, since the errors from
      // WriteField ask it for its object's path.
      Component* component = object.AddComponent(std::move(made));
      // Recorded here, while the entry's line and instancing trail are at hand; the later checks
      // have only this record to say where the component came from.
      made_.push_back({component, ctx.doc, Line(ctx, entry), ctx.via});
      // The JSON library keeps an object's members sorted by key, so fields are written, and their
      // hooks run, in alphabetical order and not in the order of the file. A hook cannot count on
      // a field with a later name being set already.
      for (auto it = entry.begin(); it != entry.end(); ++it) {
        // "type" selects the class, which means a component field of that name cannot be set from
        // its own entry.
        if (it.key() == "type") continue;
        std::string label = typeName + "." + it.key();
        const FieldInfo* field = type->FindField(it.key());
        if (!field)
          return Fail(ctx, Line(ctx, *it), object.path(), label,
                      "unknown field: " + typeName + " has no field " + Quoted(it.key()) +
                          DidYouMean(*type, it.key()));
        if (!WriteField(ctx, *component, *field, *it, label)) return false;
      }
    }
    return true;
  }

  // Attaches a new object under its parent (or as a root) so that its path is known while its
  // contents are read.
  GameObject* Attach(std::unique_ptr<GameObject> object, GameObject* parent,
                     std::vector<std::unique_ptr<GameObject>>* roots) {
    GameObject* raw = object.get();
    if (parent) {
      parent->AddChild(std::move(object));
    } else {
      roots->push_back(std::move(object));
    }
    // Must follow the attachment, as the index reads the parent, and must come before the children
    // are built, which look their parent up there.
    paths_.Add(*raw);
    return raw;
  }

  // One entry of an "objects" or "children" array. `nameOverride` renames a prefab's root to
  // its instance name; `rootOf` is the file context whose "./" this object anchors.
  GameObject* BuildEntry(const json& entry, const FileContext& ctx, GameObject* parent,
                         std::vector<std::unique_ptr<GameObject>>* roots,
                         const std::string* nameOverride, FileContext* rootOf, std::size_t index,
                         int depth) {
    // Checked first so that the recursion is bounded whatever the entry holds. A prefab root is
    // read one level deeper than the entry that instances it, so each instancing uses up a level
    // as well.
    if (depth > limits::kObjectDepth) {
      Fail(ctx, Line(ctx, entry), ChildPath(parent, "<object " + std::to_string(index) + ">"),
           "children", "objects nest deeper than " + Count(limits::kObjectDepth) + " levels");
      return nullptr;
    }
    if (!entry.is_object()) {
      Fail(ctx, Line(ctx, entry), ChildPath(parent, "<object " + std::to_string(index) + ">"), "",
           std::string("expected an object, found ") + TypeWord(entry));
      return nullptr;
    }
    if (entry.contains("prefab"))
      return PrefabEntry(entry, ctx, parent, roots, nameOverride, rootOf, index, depth);

    std::string name;
    // A prefab root needs a valid name in its own file even when the instance renames it, because
    // the override is applied after this check.
    if (!ReadName(entry, ctx, parent, index, &name)) return nullptr;
    if (nameOverride) name = *nameOverride;
    // A prefab entry has already branched off above and is not counted there; its root is counted
    // when the nested call reaches this line. Each object is thus counted once.
    if (++objectCount_ > limits::kObjectsPerScene) {
      Fail(ctx, Line(ctx, entry), ChildPath(parent, name), "",
           "more than " + Count(limits::kObjectsPerScene) +
               " objects, the limit for one scene with its prefabs");
      return nullptr;
    }
    GameObject* object = Attach(std::make_unique<GameObject>(name), parent, roots);
    // When `rootOf` is given it is the same context that `ctx` refers to, so this assignment is
    // what gives "./" its meaning for the components and children read below. It has to come
    // before them.
    if (rootOf) rootOf->prefabRoot = object;

    for (auto it = entry.begin(); it != entry.end(); ++it) {
      const std::string& key = it.key();
      if (key != "name" && key != "tag" && key != "active" && key != "transform" &&
          key != "components" && key != "children") {
        Fail(ctx, Line(ctx, *it), object->path(), key,
             "unknown key; an object takes name, tag, active, transform, components, "
             "children (or prefab)");
        return nullptr;
      }
    }
    if (!ApplyCommon(entry, ctx, *object)) return nullptr;
    // Components come before children, so a parent's components are created, and listed in
    // `made_`, ahead of those of its descendants.
    if (auto it = entry.find("components"); it != entry.end()) {
      if (!BuildComponents(*it, ctx, *object)) return nullptr;
    }
    if (auto it = entry.find("children"); it != entry.end()) {
      if (!it->is_array()) {
        Fail(ctx, Line(ctx, *it), object->path(), "children",
             std::string("expected an array of objects, found ") + TypeWord(*it));
        return nullptr;
      }
      for (std::size_t i = 0; i < it->size(); ++i) {
        if (!BuildEntry((*it)[i], ctx, object, roots, nullptr, nullptr, i, depth + 1))
          return nullptr;
      }
    }
    return object;
  }

  // Builds the prefab first and then lays the entry's own changes over it. Keys such as
  // "components" and "children" are refused, so an instance is altered through "set" and not
  // extended.
  GameObject* PrefabEntry(const json& entry, const FileContext& ctx, GameObject* parent,
                          std::vector<std::unique_ptr<GameObject>>* roots,
                          const std::string* nameOverride, FileContext* rootOf, std::size_t index,
                          int depth) {
    const json& prefabValue = entry["prefab"];
    std::string shown = ChildPath(parent, "<object " + std::to_string(index) + ">");
    if (!prefabValue.is_string() || prefabValue.get_ref<const std::string&>().empty()) {
      Fail(ctx, Line(ctx, prefabValue), shown, "prefab",
           std::string("expected a prefab name, found ") + TypeWord(prefabValue));
      return nullptr;
    }
    const std::string& prefab = prefabValue.get_ref<const std::string&>();
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      const std::string& key = it.key();
      if (key != "prefab" && key != "name" && key != "tag" && key != "active" &&
          key != "transform" && key != "set") {
        Fail(ctx, Line(ctx, *it), ChildPath(parent, prefab), key,
             "unknown key; a prefab entry takes prefab, name, tag, active, transform and set");
        return nullptr;
      }
    }
    std::string name;
    // An empty `name` afterwards means that the entry gave none, since ReadName refuses empty
    // strings.
    if (entry.contains("name") && !ReadName(entry, ctx, parent, index, &name)) return nullptr;
    // Applies when this entry is itself the root of another prefab: the name given by the
    // outermost instance wins over the names in between.
    if (nameOverride) name = *nameOverride;

    GameObject* object = Instance(prefab, name.empty() ? nullptr : &name, ctx,
                                  Line(ctx, prefabValue), parent, roots, depth);
    if (!object) return nullptr;
    // The root of the file being read may itself be a prefab instance. Its context then needs this
    // object as its "./" before "set" is applied, as the nested Instance call filled in only its
    // own context.
    if (rootOf) rootOf->prefabRoot = object;
    if (!ApplyCommon(entry, ctx, *object)) return nullptr;
    if (auto it = entry.find("set"); it != entry.end()) {
      if (!ApplySet(*it, ctx, *object)) return nullptr;
    }
    return object;
  }

  // `outer` is where the instancing is written (no document for a lone prefab build).
  GameObject* Instance(const std::string& prefab, const std::string* name, const FileContext& outer,
                       int line, GameObject* parent,
                       std::vector<std::unique_ptr<GameObject>>* roots, int depth) {
    std::string shown = ChildPath(parent, name ? *name : prefab);
    // The chain holds the prefabs open around this point, not those used before, so placing a
    // prefab twice side by side is fine. If A holds B and B holds A, the chain is A, B when A
    // comes up again, and the error reads "A -> B -> A". Testing this before the depth limit gives
    // a cycle its clearer message.
    for (const std::string& open : outer.chain) {
      if (open == prefab) {
        std::string cycle;
        for (const std::string& p : outer.chain) cycle += p + " -> ";
        Fail(outer, line, shown, "prefab", "prefab cycle: " + cycle + prefab);
        return nullptr;
      }
    }
    // The chain's length is the number of prefabs already open, so exactly `kPrefabDepth` of them
    // may nest.
    if (static_cast<int>(outer.chain.size()) >= limits::kPrefabDepth) {
      Fail(outer, line, shown, "prefab",
           "prefabs nest deeper than " + Count(limits::kPrefabDepth) + " levels");
      return nullptr;
    }
    const SceneDocument* doc = LoadPrefab(prefab, outer, line, shown);
    if (!doc) return nullptr;

    FileContext inner;
    inner.doc = doc;
    inner.chain = outer.chain;
    inner.chain.push_back(prefab);
    // The new instancing goes in front of the outer trail, so the innermost prefab is read first.
    // A lone prefab has no place to name and gets only its own name.
    inner.via = std::make_shared<const std::string>(
        ", in prefab " + Quoted(prefab) +
        (outer.doc ? " instanced at " + outer.doc->file + ":" + std::to_string(line)
                   : std::string()) +
        (outer.via ? *outer.via : std::string()));
    const json* objects = Objects(inner);
    if (!objects) return nullptr;
    // An instance stands for one object with one name and one parent, and "./" needs a single
    // anchor.
    if (objects->size() != 1) {
      Fail(inner, Line(inner, *objects), "", "objects",
           "a prefab holds exactly one root object, found " + std::to_string(objects->size()));
      return nullptr;
    }
    // `inner` is passed twice, as the context to read from and as the one whose `prefabRoot` is
    // filled in once the root object exists.
    return BuildEntry((*objects)[0], inner, parent, roots, name, &inner, 0, depth + 1);
  }

  // Prefab files are read once per build however often they are instanced.
  const SceneDocument* LoadPrefab(const std::string& prefab, const FileContext& outer, int line,
                                  const std::string& shown) {
    // The same document serves each instance, so references from two instances may share one
    // `value` pointer; they are told apart by owner and `prefabRoot`.
    if (auto it = prefabs_.find(prefab); it != prefabs_.end()) return it->second.get();
    std::string file = loader_.FileFor("prefabs", prefab);
    if (file.empty()) {
      std::string looked;
      for (const std::string& f : loader_.folders()) looked += (looked.empty() ? "" : ", ") + f;
      Fail(outer, line, shown, "prefab",
           "prefab " + Quoted(prefab) + " not found (looked for prefabs/" + prefab + ".json in " +
               (looked.empty() ? "no folders" : looked) + ")");
      return nullptr;
    }
    std::string text, why;
    if (!ReadSceneFile(file, &text, &why)) {
      Fail(outer, line, shown, "prefab", file + ": " + why);
      return nullptr;
    }
    // Held by pointer because the line table is keyed by the addresses of JSON values, the root's
    // included. Moving the document itself would leave those keys pointing at the old place.
    auto doc = std::make_unique<SceneDocument>();
    doc->file = file;
    // The parser's message already begins with the prefab's own file and line, so the instancing
    // place is appended here rather than going through Fail, which would put a second place in
    // front.
    if (!ParseSceneDocument(text, doc.get(), error_)) {
      if (outer.doc)
        *error_ += " (prefab " + Quoted(prefab) + " instanced at " + outer.doc->file + ":" +
                   std::to_string(line) + ")";
      return nullptr;
    }
    const SceneDocument* raw = doc.get();
    prefabs_.emplace(prefab, std::move(doc));
    return raw;
  }

  // "Type.field" on the instance root, "Child/Path:Type.field" on a descendant; "Transform"
  // reaches the transform's position, rotation and scale.
  bool ApplySet(const json& set, const FileContext& ctx, GameObject& root) {
    if (!set.is_object())
      return Fail(
          ctx, Line(ctx, set), root.path(), "set",
          std::string("expected an object {\"Type.field\": value}, found ") + TypeWord(set));
    for (auto it = set.begin(); it != set.end(); ++it) {
      const std::string& key = it.key();
      int line = Line(ctx, *it);
      // Splits at the last colon and then at the first dot after it: "Body/Wheel:Light.range"
      // gives the path "Body/Wheel", the type "Light" and the field "range". Object names may
      // therefore hold colons and dots. A key without a colon, or with nothing before it,
      // addresses the instance root.
      auto colon = key.rfind(':');
      std::string path = colon == std::string::npos ? "" : key.substr(0, colon);
      std::string member = colon == std::string::npos ? key : key.substr(colon + 1);
      auto dot = member.find('.');
      if (dot == std::string::npos || dot == 0 || dot + 1 == member.size())
        return Fail(ctx, line, root.path(), key,
                    "a set key is \"Type.field\" or \"Child/Path:Type.field\"");
      std::string typeName = member.substr(0, dot);
      std::string fieldName = member.substr(dot + 1);
      GameObject* target = path.empty() ? &root : paths_.Find(&root, path);
      if (!target)
        return Fail(ctx, line, root.path(), key,
                    "the prefab instance has no child " + Quoted(path));
      if (typeName == "Transform") {
        if (!TransformPart(ctx, *target, fieldName, *it, key)) return false;
        continue;
      }
      // Where an object has several components of one class, the first is the one changed; the key
      // has no way to name the others.
      Component* component = components_.Named(*target, typeName);
      if (!component)
        return Fail(ctx, line, target->path(), key, "the object has no " + typeName + " component");
      const FieldInfo* field = component->type()->FindField(fieldName);
      if (!field)
        return Fail(ctx, line, target->path(), key,
                    "unknown field: " + typeName + " has no field " + Quoted(fieldName) +
                        DidYouMean(*component->type(), fieldName));
      if (!WriteField(ctx, *component, *field, *it, key)) return false;
    }
    return true;
  }

  // "./A/B" from the prefab instance the reference was written in, anything else from the
  // scene root.
  GameObject* Find(GameObject* prefabRoot, const std::string& path, std::string* why) const {
    if (path.empty()) {
      *why = "an empty reference path; write null for no reference";
      return nullptr;
    }
    if (path == "." || path.rfind("./", 0) == 0) {
      if (!prefabRoot) {
        *why = Quoted(path) +
               " starts with ./, which only has a meaning inside a prefab file; write the path "
               "from the scene root";
        return nullptr;
      }
      // Both "." and "./" leave nothing to look up and mean the prefab root itself; "./A/B" leaves
      // "A/B".
      std::string rest = path.size() > 2 ? path.substr(2) : "";
      GameObject* found = rest.empty() ? prefabRoot : paths_.Find(prefabRoot, rest);
      if (!found)
        *why = "no object at " + Quoted(path) + " (from the prefab root " +
               Quoted(prefabRoot->path()) + ")";
      return found;
    }
    // Leading slashes are dropped, so "/Yard/Gate" and "Yard/Gate" are the same. A path of slashes
    // alone becomes empty, for which the index finds nothing.
    std::string_view rest = path;
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    if (GameObject* found = paths_.Find(nullptr, rest)) return found;
    *why = "no object at " + Quoted(path);
    return nullptr;
  }

  const SceneLoader& loader_;
  std::string* error_;
  // Owns the prefab documents for as long as the builder lives, because `pending_` and `made_`
  // hold pointers into them.
  std::map<std::string, std::unique_ptr<SceneDocument>> prefabs_;
  std::vector<PendingRef> pending_;
  // For each reference field written, the position in `pending_` of its latest write.
  std::map<std::pair<const void*, const FieldInfo*>, std::size_t> latest_;
  // Every required field a file wrote and every component the build made, for the check.
  std::set<std::pair<const void*, const FieldInfo*>> written_;
  std::vector<MadeComponent> made_;
  bool checkRequired_ = false;
  PathIndex paths_;
  // Must be asked only about objects whose components are complete: instances that have been fully
  // built, and anything at all once ResolveAll begins.
  ComponentIndex components_;
  // Running totals over the scene file and its prefabs, each instance counted anew, whereas the
  // parser's own counts start again with each file.
  std::size_t objectCount_ = 0;
  std::size_t componentCount_ = 0;
};

std::unique_ptr<SceneContents> BuildText(const SceneLoader& loader, const std::string& sceneName,
                                         const std::string& text, const std::string& fileName,
                                         std::string* error) {
  // Declared before the builder and left in place, since queued references point into its tree. On
  // failure the roots built so far are destroyed on return.
  SceneDocument doc;
  doc.file = fileName;
  if (!ParseSceneDocument(text, &doc, error)) return nullptr;
  std::vector<std::unique_ptr<GameObject>> roots;
  Builder builder(loader, error);
  if (!builder.BuildScene(doc, &roots) || !builder.ResolveAll()) return nullptr;
  auto contents = std::make_unique<SceneContents>();
  contents->name = sceneName;
  contents->roots = std::move(roots);
  return contents;
}

}  // namespace

SceneLoader::SceneLoader(std::vector<std::string> assetFolders)
    : folders_(std::move(assetFolders)) {}

// Tries the folders in the order given to the constructor, so a file in an earlier folder hides
// one of the same name in a later folder. A name may hold slashes: "caves/entry" of kind "scenes"
// becomes "<folder>/scenes/caves/entry.json". Returns an empty string when nothing is found, and
// callers test for that.
std::string SceneLoader::FileFor(const std::string& kind, const std::string& name) const {
  // A name is a file below its kind's folder, never a way out of it.
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return {};
  for (const std::string& folder : folders_) {
    std::string path = folder + "/" + kind + "/" + name + ".json";
    std::error_code ec;
    // The overload with an error code does not throw on a folder that is missing or cannot be
    // read; it answers false and the search moves on.
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return {};
}

// Says only that a file is there. Build can still fail on what the file holds.
bool SceneLoader::Exists(const std::string& scene) const {
  return !FileFor("scenes", scene).empty();
}

std::unique_ptr<SceneContents> SceneLoader::Build(const std::string& scene,
                                                  std::string* error) const {
  // Stands in when the caller wants no message, because the code further down writes through
  // `error` without testing it.
  std::string ignored;
  if (!error) error = &ignored;
  std::string file = FileFor("scenes", scene);
  if (file.empty()) {
    std::string looked;
    for (const std::string& f : folders_) looked += (looked.empty() ? "" : ", ") + f;
    *error = "scene " + Quoted(scene) + " not found (looked for scenes/" + scene + ".json in " +
             (looked.empty() ? "no folders" : looked) + ")";
    return nullptr;
  }
  std::string text, why;
  if (!ReadSceneFile(file, &text, &why)) {
    *error = file + ": " + why;
    return nullptr;
  }
  return BuildFromText(scene, text, file, error);
}

std::unique_ptr<SceneContents> SceneLoader::BuildFromText(const std::string& sceneName,
                                                          const std::string& text,
                                                          const std::string& fileName,
                                                          std::string* error) const {
  std::string ignored;
  if (!error) error = &ignored;
  // Component constructors and `changed` hooks are game code running on the loading thread;
  // whatever they throw becomes the load's error rather than the end of the program.
  try {
    return BuildText(*this, sceneName, text, fileName, error);
  } catch (const std::exception& e) {
    *error = fileName + ": building the scene failed: " + e.what();
  } catch (...) {
    *error = fileName + ": building the scene failed";
  }
  return nullptr;
}

std::unique_ptr<GameObject> SceneLoader::BuildPrefab(const std::string& prefab,
                                                     std::string* error) const {
  std::string ignored;
  if (!error) error = &ignored;
  try {
    std::vector<std::unique_ptr<GameObject>> roots;
    Builder builder(*this, error);
    // The required-field check is off for this path, but unresolved references still fail. There
    // is no scene around the prefab here, so a path written without "./" is looked up from the
    // prefab's own root object by name.
    if (!builder.BuildLonePrefab(prefab, &roots) || !builder.ResolveAll()) return nullptr;
    // Instance accepts exactly one root object and was given no parent, so on success `roots`
    // holds just that one.
    return std::move(roots.front());
  } catch (const std::exception& e) {
    *error = "prefab " + Quoted(prefab) + ": building failed: " + e.what();
  } catch (...) {
    *error = "prefab " + Quoted(prefab) + ": building failed";
  }
  return nullptr;
}

}  // namespace cw
