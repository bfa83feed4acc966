#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/base/Asset.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Message.h"

namespace cw {

class GameObject;

// What a registered field holds. The loader, the driver and the process-wide field table all
// read and write fields through this one description.
enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vector2,
  Vector3,
  Quaternion,
  Color,
  Rect,
  Asset,
  Enum,
  Object,     // GameObject*
  Component,  // a pointer to a component class
  BoolList,
  IntList,
  FloatList,
  StringList,
  Vector3List,
  ColorList,
  RectList,
  AssetList,
  ObjectList,     // std::vector<GameObject*>
  ComponentList,  // std::vector<T*>
  Custom,         // a class's own JSON form (a list of structures): readJson / writeJson
};

const char* FieldKindName(FieldKind kind);

struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Int;
  // The owner is the component (or nullptr for a process-wide field); the result is the
  // address of the value, of the C++ type the kind names.
  std::function<void*(void* owner)> address;
  // Called after the loader or the driver wrote the field, so that a class can clamp or react.
  std::function<void(void* owner)> changed;
  // A component cannot work without it: a scene that leaves it out (or sets a reference to
  // null) does not load.
  bool required = false;
  // Enum: the names of the values, in the order of their integer values.
  std::vector<std::string> enumNames;
  // Component and ComponentList: the class pointed to, for checks and for error messages. The
  // name is looked up when asked for, so the class may register before or after this one.
  std::type_index refClass = typeid(void);
  std::string RefTypeName() const;
  std::function<bool(const cw::Component*)> accepts;
  std::function<cw::Component*(const void* slot)> readRef;
  std::function<void(void* slot, cw::Component* value)> writeRef;
  std::function<std::vector<cw::Component*>(const void* slot)> readRefs;
  std::function<void(void* slot, const std::vector<cw::Component*>& values)> writeRefs;
  // Custom: the value at `slot` as JSON, and a parse into it that fails with an error and
  // leaves the value as it was.
  std::function<void(const void* slot, nlohmann::json* out)> readJson;
  std::function<bool(const nlohmann::json& in, void* slot, std::string* error)> writeJson;
};

struct MessageHandler {
  std::function<void(cw::Component&, std::optional<int>)> call;
  bool takesInt = false;
};

// Whether a member function of C can handle a message carrying Arg: void() or a routine for a
// message that carries nothing, void(int) for one that carries an integer.
template <class Handler, class C, class Arg>
constexpr bool HandlerFitsMessage() {
  if constexpr (std::is_void_v<Arg>) {
    return std::is_convertible_v<Handler, void (C::*)()> ||
           std::is_convertible_v<Handler, Routine (C::*)()>;
  } else {
    return std::is_same_v<Arg, int> && std::is_convertible_v<Handler, void (C::*)(int)>;
  }
}
template <class Handler, class C, class Arg>
concept MessageHandlerFor = HandlerFitsMessage<Handler, C, Arg>();

// A component class another one cannot work without on the same object
// (`t.Requires<Animation>()`); the scene loader refuses an object that lacks it.
struct Requirement {
  std::type_index type = typeid(void);
  // True for a component of that class or of one derived from it.
  bool (*is)(const cw::Component*) = nullptr;
};

// What the driver hands an operation it runs by name: a whole number or a text, by what the
// operation takes.
struct MethodArgument {
  std::optional<int> number;
  std::optional<std::string> text;
};

// An operation of a class that no message reaches (a button's action, a step of a sequence, a
// query), run by name through the driver's "call". It takes nothing, a whole number or a text,
// and may answer yes or no.
struct MethodHandler {
  enum class Takes { Nothing, Number, Text };
  std::string name;
  Takes takes = Takes::Nothing;
  std::function<std::optional<bool>(cw::Component&, const MethodArgument&)> call;
};

// The member functions an operation may be: void() or a routine, void(int), a routine taking a
// text, and bool() or bool(const std::string&) for a query.
template <class Handler, class C>
constexpr bool MethodFits() {
  return std::is_convertible_v<Handler, void (C::*)()> ||
         std::is_convertible_v<Handler, Routine (C::*)()> ||
         std::is_convertible_v<Handler, void (C::*)(int)> ||
         std::is_convertible_v<Handler, Routine (C::*)(std::string)> ||
         std::is_convertible_v<Handler, bool (C::*)()> ||
         std::is_convertible_v<Handler, bool (C::*)(const std::string&)>;
}
template <class Handler, class C>
concept MethodHandlerFor = MethodFits<Handler, C>();

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  unsigned hooks = 0;
  std::function<std::unique_ptr<cw::Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<Requirement> requirements;
  // Indexed by interned message id; an empty call means no handler of that name.
  std::vector<MessageHandler> handlers;
  std::vector<MethodHandler> methods;

  const FieldInfo* FindField(std::string_view field) const;
  const MessageHandler* FindHandler(int messageId) const {
    if (messageId < 0 || messageId >= static_cast<int>(handlers.size())) return nullptr;
    return handlers[messageId].call ? &handlers[messageId] : nullptr;
  }
  const MethodHandler* FindMethod(std::string_view name) const;
};

// Enumerations readable by name in scene files and the driver.
template <class E>
struct EnumNames {
  static const std::vector<std::string>& Get();  // specialise per enum
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
  using Element = T;
};

// One entry per plain value type a field may have: its kind, and the kind of a list of it (or
// none, for a type no list of which is supported). A new value type is one entry here, one in
// the kind names (TypeRegistry.cpp) and its JSON form (FieldJson.cpp).
template <class T>
struct ValueKind {
  static constexpr bool known = false;
  static constexpr bool listable = false;
};
template <FieldKind Kind, FieldKind ListKind = FieldKind::Custom>
struct ValueKindIs {
  static constexpr bool known = true;
  static constexpr FieldKind kind = Kind;
  static constexpr bool listable = ListKind != FieldKind::Custom;
  static constexpr FieldKind listKind = ListKind;
};
template <>
struct ValueKind<bool> : ValueKindIs<FieldKind::Bool, FieldKind::BoolList> {};
template <>
struct ValueKind<int> : ValueKindIs<FieldKind::Int, FieldKind::IntList> {};
template <>
struct ValueKind<float> : ValueKindIs<FieldKind::Float, FieldKind::FloatList> {};
template <>
struct ValueKind<std::string> : ValueKindIs<FieldKind::String, FieldKind::StringList> {};
template <>
struct ValueKind<Vector2> : ValueKindIs<FieldKind::Vector2> {};
template <>
struct ValueKind<Vector3> : ValueKindIs<FieldKind::Vector3, FieldKind::Vector3List> {};
template <>
struct ValueKind<Quaternion> : ValueKindIs<FieldKind::Quaternion> {};
template <>
struct ValueKind<Color> : ValueKindIs<FieldKind::Color, FieldKind::ColorList> {};
template <>
struct ValueKind<Rect> : ValueKindIs<FieldKind::Rect, FieldKind::RectList> {};
template <>
struct ValueKind<Asset> : ValueKindIs<FieldKind::Asset, FieldKind::AssetList> {};
template <>
struct ValueKind<GameObject*> : ValueKindIs<FieldKind::Object, FieldKind::ObjectList> {};

// A reference to a component of class Derived: how a slot of it is read, written and checked.
template <class Derived>
void FillComponentRef(FieldInfo& info) {
  info.refClass = typeid(Derived);
  info.accepts = [](const cw::Component* c) { return dynamic_cast<const Derived*>(c) != nullptr; };
}

template <class T>
void FillKind(FieldInfo& info) {
  using Derived = std::remove_pointer_t<T>;
  if constexpr (ValueKind<T>::known) {
    info.kind = ValueKind<T>::kind;
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(sizeof(T) == sizeof(int), "enum fields are stored as int");
    info.kind = FieldKind::Enum;
    info.enumNames = EnumNames<T>::Get();
  } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<cw::Component, Derived>) {
    info.kind = FieldKind::Component;
    FillComponentRef<Derived>(info);
    info.readRef = [](const void* slot) -> cw::Component* {
      return *static_cast<Derived* const*>(slot);
    };
    info.writeRef = [](void* slot, cw::Component* value) {
      *static_cast<Derived**>(slot) = dynamic_cast<Derived*>(value);
    };
  } else if constexpr (IsVector<T>::value) {
    using E = typename IsVector<T>::Element;
    using DerivedE = std::remove_pointer_t<E>;
    if constexpr (ValueKind<E>::known && ValueKind<E>::listable) {
      info.kind = ValueKind<E>::listKind;
    } else if constexpr (std::is_pointer_v<E> && std::is_base_of_v<cw::Component, DerivedE>) {
      info.kind = FieldKind::ComponentList;
      FillComponentRef<DerivedE>(info);
      info.readRefs = [](const void* slot) {
        const auto& list = *static_cast<const std::vector<DerivedE*>*>(slot);
        return std::vector<cw::Component*>(list.begin(), list.end());
      };
      info.writeRefs = [](void* slot, const std::vector<cw::Component*>& values) {
        auto& list = *static_cast<std::vector<DerivedE*>*>(slot);
        list.clear();
        for (cw::Component* c : values) list.push_back(dynamic_cast<DerivedE*>(c));
      };
    } else {
      static_assert(sizeof(E) == 0, "unsupported list element type for a registered field");
    }
  } else {
    static_assert(sizeof(T) == 0, "unsupported type for a registered field");
  }
}

}  // namespace detail

// Declares a class's fields and message handlers once: `static void Reflect(TypeBuilder<C>&)`.
template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class T>
  TypeBuilder& Field(const std::string& name, T C::*member, void (C::*changed)() = nullptr) {
    FieldInfo f;
    f.name = name;
    detail::FillKind<T>(f);
    f.address = [member](void* owner) -> void* {
      return &(static_cast<C*>(static_cast<cw::Component*>(owner))->*member);
    };
    if (changed) {
      f.changed = [changed](void* owner) {
        (static_cast<C*>(static_cast<cw::Component*>(owner))->*changed)();
      };
    }
    last_ = Replace(std::move(f));
    return *this;
  }
  // Marks the field declared last as one the class cannot work without:
  // `t.Field("label", &X::label).Required()`.
  TypeBuilder& Required() {
    if (last_ < info_.fields.size()) info_.fields[last_].required = true;
    return *this;
  }

  // A component the class needs beside it on its own object, checked when a scene is loaded
  // (with file and line) rather than looked up and reported at run time.
  template <class Needed>
  TypeBuilder& Requires() {
    static_assert(std::is_base_of_v<cw::Component, Needed>);
    for (const Requirement& r : info_.requirements)
      if (r.type == typeid(Needed)) return *this;
    info_.requirements.push_back({typeid(Needed), [](const cw::Component* c) {
                                    return dynamic_cast<const Needed*>(c) != nullptr;
                                  }});
    return *this;
  }

  // A handler of a declared message; one whose signature does not fit what the message
  // carries does not compile. A handler that is a routine is started on the receiver.
  template <class Arg, MessageHandlerFor<C, Arg> Handler>
  TypeBuilder& Message(const MessageName<Arg>& message, Handler handler);
  // An operation the driver may run by name; nothing in the game reaches it by message. A
  // routine is started on the component.
  template <MethodHandlerFor<C> Handler>
  TypeBuilder& Method(const std::string& name, Handler handler);
  // A field of a type the kinds above do not cover (a list of structures): the class gives its
  // JSON form. `write` parses into a fresh value, so a failed write changes nothing.
  template <class T>
  TypeBuilder& CustomField(const std::string& name, T C::*member,
                           void (*read)(const T& value, nlohmann::json* out),
                           bool (*write)(const nlohmann::json& in, T* value, std::string* error),
                           void (C::*changed)() = nullptr);

  // Takes over the fields and handlers the base class declares in its Reflect, whether the
  // base is registered or not (yet).
  template <class Base>
  TypeBuilder& Inherit();

 private:
  // The field's index; a field of the same name is replaced where it stands.
  std::size_t Replace(FieldInfo f) {
    for (std::size_t i = 0; i < info_.fields.size(); ++i) {
      if (info_.fields[i].name == f.name) {
        info_.fields[i] = std::move(f);
        return i;
      }
    }
    info_.fields.push_back(std::move(f));
    return info_.fields.size() - 1;
  }
  void AddHandler(const MessageDeclaration& message, MessageHandler handler);

  TypeInfo& info_;
  std::size_t last_ = static_cast<std::size_t>(-1);
};

// The table of component classes by name. Classes are added once at start-up (the program's
// registration lists); lookups are safe from the background scene builder.
class TypeRegistry {
 public:
  template <class C>
  static const TypeInfo& Add(const std::string& name) {
    TypeInfo& info = Reserve(name, typeid(C));
    info.hooks = HooksOf<C>();
    info.create = [] { return std::unique_ptr<cw::Component>(new C()); };
    TypeBuilder<C> builder(info);
    if constexpr (requires { C::Reflect(builder); }) C::Reflect(builder);
    return info;
  }

  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(std::type_index type);
  template <class C>
  static const TypeInfo* Of() {
    return Find(typeid(C));
  }
  static std::vector<const TypeInfo*> All();
  // A component of the class, stamped with its type description.
  static std::unique_ptr<cw::Component> Create(const TypeInfo& info);

  // Message names are interned once, with what they carry, the first time their declaration
  // is used (a handler registration or a send); a send is then an index per component.
  static int MessageId(std::string_view name);  // -1: no declaration of that name was used
  static int InternMessage(const MessageDeclaration& message);
  // What a name that arrives as text was declared to carry; empty when none was used.
  static std::optional<MessageArg> MessageArgOf(std::string_view name);

  // The field that every component has, whatever its class registered.
  static const FieldInfo& EnabledField();

  // Adds a driver operation to a class registered already, from outside its Reflect (the
  // program's table of operations of other subsystems). False when C is not registered.
  template <class C, MethodHandlerFor<C> Handler>
  static bool AddMethod(const std::string& name, Handler handler);

 private:
  static TypeInfo& Reserve(const std::string& name, std::type_index type);
  static TypeInfo* Registered(std::type_index type);
  template <class C>
  friend class TypeBuilder;
};

template <class C>
template <class Arg, MessageHandlerFor<C, Arg> Handler>
TypeBuilder<C>& TypeBuilder<C>::Message(const MessageName<Arg>& message, Handler handler) {
  if constexpr (std::is_same_v<Arg, int>) {
    void (C::*h)(int) = handler;
    AddHandler(message, {[h](cw::Component& c, std::optional<int> arg) {
                           (static_cast<C&>(c).*h)(arg.value_or(0));
                         },
                         true});
  } else if constexpr (std::is_convertible_v<Handler, Routine (C::*)()>) {
    Routine (C::*h)() = handler;
    AddHandler(message, {[h](cw::Component& c, std::optional<int>) {
                           c.StartRoutine((static_cast<C&>(c).*h)());
                         },
                         false});
  } else {
    void (C::*h)() = handler;
    AddHandler(message,
               {[h](cw::Component& c, std::optional<int>) { (static_cast<C&>(c).*h)(); }, false});
  }
  return *this;
}

template <class C, MethodHandlerFor<C> Handler>
MethodHandler MakeMethod(const std::string& name, Handler handler) {
  MethodHandler m;
  m.name = name;
  if constexpr (std::is_convertible_v<Handler, void (C::*)(int)>) {
    void (C::*h)(int) = handler;
    m.takes = MethodHandler::Takes::Number;
    m.call = [h](cw::Component& c, const MethodArgument& a) -> std::optional<bool> {
      (static_cast<C&>(c).*h)(a.number.value_or(0));
      return std::nullopt;
    };
  } else if constexpr (std::is_convertible_v<Handler, Routine (C::*)(std::string)>) {
    Routine (C::*h)(std::string) = handler;
    m.takes = MethodHandler::Takes::Text;
    m.call = [h](cw::Component& c, const MethodArgument& a) -> std::optional<bool> {
      c.StartRoutine((static_cast<C&>(c).*h)(a.text.value_or(std::string())));
      return std::nullopt;
    };
  } else if constexpr (std::is_convertible_v<Handler, bool (C::*)(const std::string&)>) {
    bool (C::*h)(const std::string&) = handler;
    m.takes = MethodHandler::Takes::Text;
    m.call = [h](cw::Component& c, const MethodArgument& a) -> std::optional<bool> {
      return (static_cast<C&>(c).*h)(a.text.value_or(std::string()));
    };
  } else if constexpr (std::is_convertible_v<Handler, bool (C::*)()>) {
    bool (C::*h)() = handler;
    m.call = [h](cw::Component& c, const MethodArgument&) -> std::optional<bool> {
      return (static_cast<C&>(c).*h)();
    };
  } else if constexpr (std::is_convertible_v<Handler, Routine (C::*)()>) {
    Routine (C::*h)() = handler;
    m.call = [h](cw::Component& c, const MethodArgument&) -> std::optional<bool> {
      c.StartRoutine((static_cast<C&>(c).*h)());
      return std::nullopt;
    };
  } else {
    void (C::*h)() = handler;
    m.call = [h](cw::Component& c, const MethodArgument&) -> std::optional<bool> {
      (static_cast<C&>(c).*h)();
      return std::nullopt;
    };
  }
  return m;
}

template <class C>
template <MethodHandlerFor<C> Handler>
TypeBuilder<C>& TypeBuilder<C>::Method(const std::string& name, Handler handler) {
  MethodHandler m = MakeMethod<C>(name, handler);
  for (MethodHandler& existing : info_.methods) {
    if (existing.name == name) {
      existing = std::move(m);
      return *this;
    }
  }
  info_.methods.push_back(std::move(m));
  return *this;
}

template <class C, MethodHandlerFor<C> Handler>
bool TypeRegistry::AddMethod(const std::string& name, Handler handler) {
  TypeInfo* info = Registered(typeid(C));
  if (!info) return false;
  TypeBuilder<C> builder(*info);
  builder.Method(name, handler);
  return true;
}

template <class C>
void TypeBuilder<C>::AddHandler(const MessageDeclaration& message, MessageHandler handler) {
  int id = message.Id();
  if (static_cast<int>(info_.handlers.size()) <= id) info_.handlers.resize(id + 1);
  info_.handlers[id] = std::move(handler);
}

template <class C>
template <class Base>
TypeBuilder<C>& TypeBuilder<C>::Inherit() {
  static_assert(std::is_base_of_v<Base, C>);
  static_assert(
      requires(TypeBuilder<Base> & b) { Base::Reflect(b); },
      "Inherit<Base>() reads Base::Reflect(TypeBuilder<Base>&), which Base lacks");
  // Read from the base's own declaration rather than from the registry, so what a class
  // inherits never depends on which of the two registered first. The base's accessors reach
  // its members through a Base*, which every owner of this class is.
  TypeInfo declared;
  TypeBuilder<Base> reader(declared);
  Base::Reflect(reader);
  const TypeInfo* base = &declared;
  for (FieldInfo& f : declared.fields) Replace(std::move(f));
  last_ = static_cast<std::size_t>(-1);  // Required() marks a field of this class only
  for (const Requirement& r : declared.requirements) {
    bool known = false;
    for (const Requirement& mine : info_.requirements) known = known || mine.type == r.type;
    if (!known) info_.requirements.push_back(r);
  }
  if (info_.handlers.size() < base->handlers.size()) info_.handlers.resize(base->handlers.size());
  for (std::size_t id = 0; id < base->handlers.size(); ++id) {
    if (base->handlers[id].call && !info_.handlers[id].call) {
      info_.handlers[id] = base->handlers[id];
    }
  }
  for (const MethodHandler& m : base->methods)
    if (!info_.FindMethod(m.name)) info_.methods.push_back(m);
  return *this;
}

template <class C>
template <class T>
TypeBuilder<C>& TypeBuilder<C>::CustomField(
    const std::string& name, T C::*member, void (*read)(const T& value, nlohmann::json* out),
    bool (*write)(const nlohmann::json& in, T* value, std::string* error), void (C::*changed)()) {
  FieldInfo f;
  f.name = name;
  f.kind = FieldKind::Custom;
  f.address = [member](void* owner) -> void* {
    return &(static_cast<C*>(static_cast<cw::Component*>(owner))->*member);
  };
  if (changed) {
    f.changed = [changed](void* owner) {
      (static_cast<C*>(static_cast<cw::Component*>(owner))->*changed)();
    };
  }
  f.readJson = [read](const void* slot, nlohmann::json* out) {
    read(*static_cast<const T*>(slot), out);
  };
  f.writeJson = [write](const nlohmann::json& in, void* slot, std::string* error) {
    T parsed{};
    if (!write(in, &parsed, error)) return false;
    *static_cast<T*>(slot) = std::move(parsed);
    return true;
  };
  Replace(std::move(f));
  return *this;
}

}  // namespace cw
