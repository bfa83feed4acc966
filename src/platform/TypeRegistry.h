#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/Math.h"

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
};

struct MessageHandler {
  std::function<void(cw::Component&, std::optional<int>)> call;
  bool takesInt = false;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  unsigned hooks = 0;
  std::function<std::unique_ptr<cw::Component>()> create;
  std::vector<FieldInfo> fields;
  // Indexed by interned message id; an empty call means no handler of that name.
  std::vector<MessageHandler> handlers;

  const FieldInfo* FindField(std::string_view field) const;
  const MessageHandler* FindHandler(int messageId) const {
    if (messageId < 0 || messageId >= static_cast<int>(handlers.size())) return nullptr;
    return handlers[messageId].call ? &handlers[messageId] : nullptr;
  }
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

template <class T>
void FillKind(FieldInfo& info) {
  using Derived = std::remove_pointer_t<T>;
  if constexpr (std::is_same_v<T, bool>) {
    info.kind = FieldKind::Bool;
  } else if constexpr (std::is_same_v<T, int>) {
    info.kind = FieldKind::Int;
  } else if constexpr (std::is_same_v<T, float>) {
    info.kind = FieldKind::Float;
  } else if constexpr (std::is_same_v<T, std::string>) {
    info.kind = FieldKind::String;
  } else if constexpr (std::is_same_v<T, Vector2>) {
    info.kind = FieldKind::Vector2;
  } else if constexpr (std::is_same_v<T, Vector3>) {
    info.kind = FieldKind::Vector3;
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    info.kind = FieldKind::Quaternion;
  } else if constexpr (std::is_same_v<T, Color>) {
    info.kind = FieldKind::Color;
  } else if constexpr (std::is_same_v<T, Rect>) {
    info.kind = FieldKind::Rect;
  } else if constexpr (std::is_same_v<T, Asset>) {
    info.kind = FieldKind::Asset;
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(sizeof(T) == sizeof(int), "enum fields are stored as int");
    info.kind = FieldKind::Enum;
    info.enumNames = EnumNames<T>::Get();
  } else if constexpr (std::is_same_v<T, GameObject*>) {
    info.kind = FieldKind::Object;
  } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<cw::Component, Derived>) {
    info.kind = FieldKind::Component;
    info.refClass = typeid(Derived);
    info.accepts = [](const cw::Component* c) {
      return dynamic_cast<const Derived*>(c) != nullptr;
    };
    info.readRef = [](const void* slot) -> cw::Component* {
      return *static_cast<Derived* const*>(slot);
    };
    info.writeRef = [](void* slot, cw::Component* value) {
      *static_cast<Derived**>(slot) = dynamic_cast<Derived*>(value);
    };
  } else if constexpr (IsVector<T>::value) {
    using E = typename IsVector<T>::Element;
    using DerivedE = std::remove_pointer_t<E>;
    if constexpr (std::is_same_v<E, bool>) {
      info.kind = FieldKind::BoolList;
    } else if constexpr (std::is_same_v<E, int>) {
      info.kind = FieldKind::IntList;
    } else if constexpr (std::is_same_v<E, float>) {
      info.kind = FieldKind::FloatList;
    } else if constexpr (std::is_same_v<E, std::string>) {
      info.kind = FieldKind::StringList;
    } else if constexpr (std::is_same_v<E, Vector3>) {
      info.kind = FieldKind::Vector3List;
    } else if constexpr (std::is_same_v<E, Color>) {
      info.kind = FieldKind::ColorList;
    } else if constexpr (std::is_same_v<E, Rect>) {
      info.kind = FieldKind::RectList;
    } else if constexpr (std::is_same_v<E, Asset>) {
      info.kind = FieldKind::AssetList;
    } else if constexpr (std::is_same_v<E, GameObject*>) {
      info.kind = FieldKind::ObjectList;
    } else if constexpr (std::is_pointer_v<E> && std::is_base_of_v<cw::Component, DerivedE>) {
      info.kind = FieldKind::ComponentList;
      info.refClass = typeid(DerivedE);
      info.accepts = [](const cw::Component* c) {
        return dynamic_cast<const DerivedE*>(c) != nullptr;
      };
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

  TypeBuilder& Message(const std::string& name, void (C::*handler)());
  TypeBuilder& Message(const std::string& name, void (C::*handler)(int));
  // A handler that is a routine: the message starts it on the receiving component.
  TypeBuilder& Message(const std::string& name, Routine (C::*handler)());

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
  void AddHandler(const std::string& name, MessageHandler handler);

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

  // Message names are interned once, so a send is one hash lookup and an index per component.
  static int MessageId(std::string_view name);        // -1: no class handles that name
  static int InternMessage(const std::string& name);  // registration only

  // The field that every component has, whatever its class registered.
  static const FieldInfo& EnabledField();

 private:
  static TypeInfo& Reserve(const std::string& name, std::type_index type);
  template <class C>
  friend class TypeBuilder;
};

template <class C>
TypeBuilder<C>& TypeBuilder<C>::Message(const std::string& name, void (C::*handler)()) {
  AddHandler(name,
             {[handler](cw::Component& c, std::optional<int>) { (static_cast<C&>(c).*handler)(); },
              false});
  return *this;
}

template <class C>
TypeBuilder<C>& TypeBuilder<C>::Message(const std::string& name, void (C::*handler)(int)) {
  AddHandler(name, {[handler](cw::Component& c, std::optional<int> arg) {
                      (static_cast<C&>(c).*handler)(arg.value_or(0));
                    },
                    true});
  return *this;
}

template <class C>
TypeBuilder<C>& TypeBuilder<C>::Message(const std::string& name, Routine (C::*handler)()) {
  AddHandler(name, {[handler](cw::Component& c, std::optional<int>) {
                      c.StartRoutine((static_cast<C&>(c).*handler)());
                    },
                    false});
  return *this;
}

template <class C>
void TypeBuilder<C>::AddHandler(const std::string& name, MessageHandler handler) {
  int id = TypeRegistry::InternMessage(name);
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
  if (info_.handlers.size() < base->handlers.size()) info_.handlers.resize(base->handlers.size());
  for (std::size_t id = 0; id < base->handlers.size(); ++id) {
    if (base->handlers[id].call && !info_.handlers[id].call) {
      info_.handlers[id] = base->handlers[id];
    }
  }
  return *this;
}

}  // namespace cw
