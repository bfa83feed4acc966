// One file: every field kind's reading and writing stand side by side, so that the two
// directions of a kind are changed together.
#include "platform/scene/FieldJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "platform/core/GameObject.h"

namespace cw {

using nlohmann::json;

namespace {

// ------------------------------------------------------------------ describing what was found

// Appends the value's JSON text until `out` passes `limit` characters. Every level writes a
// bracket before it goes down, so however deep the value nests, this goes no deeper than the
// limit: a value quoted in an error is never walked whole.
bool AppendExcerpt(const json& value, std::string& out, std::size_t limit) {
  // Going past the limit is the stop signal: false travels up through each caller, which returns
  // at once without closing its bracket. `out` may therefore overshoot the limit, so the caller
  // still has to cut it.
  if (out.size() > limit) return false;
  auto text = [&](const std::string& s) {
    // A piece a little longer than the room left, so the cut below still shows "...".
    std::size_t room = out.size() < limit ? limit - out.size() : 0;
    // The cut counts bytes and can fall inside a multi-byte character. With a limit of 10 and
    // `out` empty, a 1000-byte string gives a piece of 14 bytes, 16 with its quotes, which is
    // enough to pass the limit.
    std::string piece = s.substr(0, room + 4);
    // The replace handler matters because the piece may end in half a UTF-8 character: the default
    // strict handler would throw from inside error reporting, while this one puts a replacement
    // character there. Going through json also escapes quotes and line breaks, which keeps the
    // error on one line.
    out += json(piece).dump(-1, ' ', false, json::error_handler_t::replace);
  };
  if (value.is_array()) {
    out += '[';
    bool first = true;
    for (const json& item : value) {
      if (!first) out += ',';
      first = false;
      // Checked after each item, so a list of a million numbers costs only the few that fit.
      if (!AppendExcerpt(item, out, limit)) return false;
    }
    out += ']';
  } else if (value.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!first) out += ',';
      first = false;
      text(it.key());
      out += ':';
      if (!AppendExcerpt(*it, out, limit)) return false;
    }
    out += '}';
  } else if (value.is_string()) {
    text(value.get_ref<const std::string&>());
  } else {
    // Numbers, booleans and null have short text, so they are written whole and the size test at
    // the end catches any overshoot.
    out += value.dump();
  }
  return out.size() <= limit;
}

// Short enough to sit inside a one-line error, long enough to recognise the value.
std::string Sample(const json& value) {
  std::string text;
  // The result is ignored on purpose: whether the text is complete or stopped early,
  // ShortenForError decides if "..." is needed.
  AppendExcerpt(value, text, limits::kQuotedChars);
  return ShortenForError(text);
}

// Puts the JSON type before the excerpt, so that the string "1" and the number 1 read differently
// in an error: string "1" against number 1. Null has no excerpt, as the word says it all.
std::string Found(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "boolean " + Sample(value);
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return "number " + Sample(value);
    case json::value_t::string:
      return "string " + Sample(value);
    case json::value_t::array:
      return "array " + Sample(value);
    case json::value_t::object:
      return "object " + Sample(value);
    // Reached by the library's remaining types, binary and discarded, which JSON text itself
    // cannot produce as values.
    default:
      return Sample(value);
  }
}

// Returns false in every case, so a parser can write `return Fail(...)`. A null `error` means the
// caller wants only the verdict, and then no excerpt is built. For 1.5 in an int field the message
// reads: expected int, found number 1.5 (a whole number in the range of a 32-bit int).
bool Fail(std::string* error, const std::string& expected, const json& found,
          const std::string& detail = {}) {
  if (error) {
    *error = "expected " + expected + ", found " + Found(found);
    if (!detail.empty()) *error += " (" + detail + ")";
  }
  return false;
}

// ------------------------------------------------------------------ scalars

// Floats leave as the shortest decimal that reads back to the same float, so that 0.1f is
// written 0.1 rather than its widened double 0.10000000149011612.
json FloatJson(float v) {
  // JSON has no spelling for NaN or infinity, so both are written as null.
  if (!std::isfinite(v)) return nullptr;
  char buffer[32];
  // The argument must stay a float here: to_chars picks the shortest digits for the type it is
  // given, and a double would bring back the long tail.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  if (ec != std::errc()) return static_cast<double>(v);
  double d = 0.0;
  // Reads the short text back as a double. For 0.1f the buffer holds "0.1", the nearest double to
  // that is 0.1, and the JSON writer then prints 0.1 again.
  std::from_chars(buffer, end, d);
  return d;
}

// Takes integers as well as fractions. Empty means either not a number or out of range; callers
// that want to tell the two apart in an error ask `is_number()` themselves.
std::optional<float> ReadFloat(const json& v) {
  if (!v.is_number()) return std::nullopt;
  double d = v.get<double>();
  // Tested before the cast, because converting a double outside the float range is undefined
  // behaviour. 1e39 is refused; 1e-50 passes and becomes 0.
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

const char* const kFloatRange = "a finite number within +-3.4e38, the range of a float";

// Whole numbers only: 2.0 is taken (some writers emit every number as a float), 1.5 is not,
// so that a fraction written where the code counts is never silently cut.
std::optional<int> ReadInt(const json& v) {
  // Must come before the signed test, since `is_number_integer()` is true for unsigned values too.
  // Read as signed, 18446744073709551615 would turn into -1 and pass the range check.
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  // Signed storage holds negative numbers from parsed text, and also values built in code from a
  // plain int, so both ends of the range are checked.
  if (v.is_number_integer()) {
    auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(i);
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // Both int limits are exact as doubles, so the comparisons do not round. The range is settled
    // before the cast, which would be undefined for something like 1e10.
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(d);
  }
  return std::nullopt;
}

// n numbers in an array; false for anything else.
bool ReadFloats(const json& v, std::size_t n, float* out) {
  // The length must match exactly. ParseQuaternion and ParseColor rely on this to try three
  // numbers and then four: a wrong length is refused before anything is written to `out`.
  if (!v.is_array() || v.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    auto f = ReadFloat(v[i]);
    // A bad element stops the loop with the earlier ones already stored: [1, "a"] leaves out[0] at
    // 1. Callers must not use `out` after false.
    if (!f) return false;
    out[i] = *f;
  }
  return true;
}

// ------------------------------------------------------------------ one value of each kind

bool ParseBool(const json& v, bool* out, std::string* error) {
  // No conversion from 0, 1 or "true": only a JSON boolean will do.
  if (!v.is_boolean()) return Fail(error, "bool (true or false)", v);
  *out = v.get<bool>();
  return true;
}

bool ParseInt(const json& v, int* out, std::string* error) {
  auto i = ReadInt(v);
  if (!i) {
    // The range hint is added only when a number was found. For a string, the type named in the
    // message is already the whole explanation.
    return Fail(error, "int", v,
                v.is_number() ? "a whole number in the range of a 32-bit int" : std::string());
  }
  *out = *i;
  return true;
}

bool ParseFloat(const json& v, float* out, std::string* error) {
  auto f = ReadFloat(v);
  if (!f) return Fail(error, "float", v, v.is_number() ? kFloatRange : "");
  *out = *f;
  return true;
}

bool ParseString(const json& v, std::string* out, std::string* error) {
  if (!v.is_string()) return Fail(error, "string", v);
  // Counts bytes, not characters, and looks at the string in place, so that an oversized one is
  // refused before it is copied.
  std::size_t size = v.get_ref<const std::string&>().size();
  if (size > limits::kStringBytes) {
    return Fail(error, "string", v,
                std::to_string(size) + " bytes, more than the limit of " +
                    std::to_string(limits::kStringBytes));
  }
  *out = v.get<std::string>();
  return true;
}

bool ParseVector2(const json& v, Vector2* out, std::string* error) {
  float f[2];
  if (!ReadFloats(v, 2, f)) return Fail(error, "vector2 [x, y]", v);
  *out = Vector2(f[0], f[1]);
  return true;
}

bool ParseVector3(const json& v, Vector3* out, std::string* error) {
  float f[3];
  if (!ReadFloats(v, 3, f)) return Fail(error, "vector3 [x, y, z]", v);
  *out = Vector3(f[0], f[1], f[2]);
  return true;
}

// The array length picks the form: three numbers are Euler angles, four are the components
// themselves. Components come in the order x, y, z, w, the same order FieldToJson writes.
bool ParseQuaternion(const json& v, Quaternion* out, std::string* error) {
  const char* expected = "quaternion [x, y, z, w] or Euler degrees [x, y, z]";
  float f[4];
  if (ReadFloats(v, 3, f)) {
    *out = math::Euler(Vector3(f[0], f[1], f[2]));
    return true;
  }
  if (!ReadFloats(v, 4, f)) return Fail(error, expected, v);
  // Members are set by name because the order of glm's quaternion constructor arguments differs
  // from the x, y, z, w order of the array.
  Quaternion q;
  q.x = f[0];
  q.y = f[1];
  q.z = f[2];
  q.w = f[3];
  // Scaled by its largest component first: the square of a huge one (1e20) overflows a float,
  // and of a tiny one (1e-30) vanishes, either way leaving no direction to keep.
  float largest = std::max({std::abs(q.x), std::abs(q.y), std::abs(q.z), std::abs(q.w)});
  // Only [0, 0, 0, 0] ends here, as ReadFloat has already refused anything not finite. Without the
  // test the division below would yield NaN.
  if (!(largest > 0.0f)) return Fail(error, expected, v, "a rotation cannot have zero length");
  Quaternion scaled = q / largest;
  // The largest component is now 1 in size, so this length lies between 1 and 2 and is fit to
  // divide by. For [0, 3, 0, 4], `scaled` is (0, 0.75, 0, 1), the length is 1.25 and the result is
  // (0, 0.6, 0, 0.8).
  float length = glm::length(scaled);
  // Hand-typed quaternions are rarely exactly unit length; exact ones pass through untouched so
  // that a value read back compares equal.
  if (std::abs(glm::length(q) - 1.0f) > 1e-4f) q = scaled / length;
  *out = q;
  return true;
}

// Colour channels run from 0 to 1: a 0..255 colour typed by habit is the fault this catches.
bool ParseColor(const json& v, Color* out, std::string* error) {
  const char* expected = "colour [r, g, b] or [r, g, b, a]";
  // The fourth 1 is the alpha of a three-number colour: reading three leaves f[3] alone, so [1, 0,
  // 0] is opaque red.
  float f[4] = {1, 1, 1, 1};
  if (!ReadFloats(v, 3, f) && !ReadFloats(v, 4, f)) return Fail(error, expected, v);
  // Runs over all four values, including an alpha that was not given, which passes as 1. A colour
  // such as [255, 128, 0] fails at its first channel.
  for (float c : f) {
    if (c < 0.0f || c > 1.0f) return Fail(error, expected, v, "channels run from 0 to 1");
  }
  *out = Color{f[0], f[1], f[2], f[3]};
  return true;
}

// Only the count and the float range are checked; a negative width or height is stored as given.
bool ParseRect(const json& v, Rect* out, std::string* error) {
  float f[4];
  if (!ReadFloats(v, 4, f)) return Fail(error, "rectangle [x, y, width, height]", v);
  *out = Rect{f[0], f[1], f[2], f[3]};
  return true;
}

// Three forms are accepted: null for no asset, the bare id, and an object with the single key
// "asset". The last two share one path through `id`, which points at whichever value should be the
// string.
bool ParseAsset(const json& v, Asset* out, std::string* error) {
  const char* expected = "asset {\"asset\": \"kind/name\"}";
  if (v.is_null()) {
    *out = Asset{};
    return true;
  }
  const json* id = &v;
  if (v.is_object()) {
    auto it = v.find("asset");
    // The size test refuses extra keys, so a misspelt or misplaced key is reported instead of
    // being dropped.
    if (it == v.end() || v.size() != 1) return Fail(error, expected, v);
    id = &*it;
  }
  if (!id->is_string()) return Fail(error, expected, v);
  std::string text = id->get<std::string>();
  auto slash = text.find('/');
  // Only the first slash is looked at: "texture/icon/star" passes, while "Road", "/Road" and
  // "texture/" are refused for lacking a kind or a name. Whether the asset exists is not checked
  // here.
  if (slash == std::string::npos || slash == 0 || slash + 1 == text.size())
    return Fail(error, expected, v, "an asset id is kind/name, as in texture/Road");
  *out = Asset{std::move(text)};
  return true;
}

std::string EnumChoices(const FieldInfo& field) {
  std::string list;
  for (const std::string& n : field.enumNames) list += (list.empty() ? "" : ", ") + n;
  return list;
}

// Takes a name, matched exactly including case, or the index itself. FieldToJson writes the name
// when the stored value has one and the number otherwise, so both forms are needed to read its
// output.
bool ParseEnum(const FieldInfo& field, const json& v, int* out, std::string* error) {
  std::string expected = "enumeration (one of " + EnumChoices(field) + ")";
  if (v.is_string()) {
    const std::string& name = v.get_ref<const std::string&>();
    for (std::size_t i = 0; i < field.enumNames.size(); ++i) {
      if (field.enumNames[i] == name) {
        *out = static_cast<int>(i);
        return true;
      }
    }
    return Fail(error, expected, v);
  }
  auto i = ReadInt(v);
  // A field without names has no upper bound to check, so any index from 0 up is taken. With three
  // names, 0 to 2 pass and 3 is refused.
  if (!i || *i < 0 || (!field.enumNames.empty() && *i >= static_cast<int>(field.enumNames.size())))
    return Fail(error, expected, v);
  *out = *i;
  return true;
}

// ------------------------------------------------------------------ references

struct RefText {
  // Kept apart from an empty `path`: only this flag means a null reference, while an empty path
  // still goes to the resolver.
  bool none = false;
  std::string path;
  std::string component;  // empty: not named
};

// Splits a reference into its parts without looking up any object. Null, a bare path string and
// {"ref": ..., "component": ...} are understood; `out` is expected to come in freshly constructed,
// since only the parts found are set.
bool ParseRefText(const json& v, RefText* out, const std::string& expected, std::string* error) {
  if (v.is_null()) {
    out->none = true;
    return true;
  }
  if (v.is_string()) {
    out->path = v.get<std::string>();
    return true;
  }
  if (!v.is_object()) return Fail(error, expected, v);
  auto ref = v.find("ref");
  if (ref == v.end())
    return Fail(error, expected, v, "a reference is {\"ref\": \"Path/To/Object\"}");
  // Any other key is an error, so that a mistyped "component" cannot quietly turn into a search
  // for the first fitting one.
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it.key() != "ref" && it.key() != "component")
      return Fail(error, expected, v, "a reference takes only \"ref\" and \"component\"");
  }
  // {"ref": null} means the same as a plain null, and a "component" beside it is not read.
  if (ref->is_null()) {
    out->none = true;
    return true;
  }
  if (!ref->is_string()) return Fail(error, expected, v);
  out->path = ref->get<std::string>();
  if (auto c = v.find("component"); c != v.end()) {
    if (!c->is_string()) return Fail(error, expected, v, "\"component\" names a component type");
    out->component = c->get<std::string>();
  }
  return true;
}

std::string Quoted(const std::string& text) {
  return "\"" + ShortenForError(text) + "\"";
}

// Null always means failure here, with `error` filled if given; a deliberate null reference has
// been handled by the caller through `none` before this point.
GameObject* Resolve(const RefText& ref, const ObjectResolver& resolve, std::string* error) {
  if (!resolve) {
    if (error) *error = "no objects to resolve the reference " + Quoted(ref.path) + " against";
    return nullptr;
  }
  // The resolver gets a local string, so it always has somewhere to write. Its own reason is
  // preferred, and the general message is used only if it gave none.
  std::string why;
  GameObject* object = resolve(ref.path, &why);
  if (!object && error) *error = why.empty() ? "no object at " + Quoted(ref.path) : why;
  return object;
}

// The index is optional and only saves time on objects with many components; without one the
// object is asked directly.
Component* Named(const GameObject& object, const std::string& type, ComponentIndex* index) {
  return index ? index->Named(object, type) : object.GetComponent(type);
}

// Objects with no more components than this are simply looked through.
constexpr std::size_t kFewComponents = 16;

// The first component on the object that the field accepts.
Component* ScanFor(const GameObject& object, const FieldInfo& field) {
  // Order decides: the first match in the object's component list wins. A field without an
  // `accepts` test takes the very first component.
  for (const auto& c : object.components())
    if (!field.accepts || field.accepts(c.get())) return c.get();
  return nullptr;
}

Component* FirstFor(const GameObject& object, const FieldInfo& field, ComponentIndex* index) {
  return index ? index->FirstFor(object, field) : ScanFor(object, field);
}

// An object reference may still name a component: the object must then carry it. "Transform"
// always matches, as every object has one; fields that held a transform hold its object here.
bool ParseObjectRef(const json& v, GameObject** out, const ObjectResolver& resolve,
                    std::string* error, ComponentIndex* index) {
  RefText ref;
  // From here to the end `out` is set only on success, with null counting as success.
  if (!ParseRefText(v, &ref, "object reference {\"ref\": path} or null", error)) return false;
  if (ref.none) {
    *out = nullptr;
    return true;
  }
  GameObject* object = Resolve(ref, resolve, error);
  if (!object) return false;
  if (!ref.component.empty() && ref.component != "Transform" &&
      !Named(*object, ref.component, index)) {
    if (error)
      *error = Quoted(ref.path) + " has no " + ShortenForError(ref.component) + " component";
    return false;
  }
  *out = object;
  return true;
}

// Finds the object first, then the component on it: by type name if the reference gives one,
// otherwise the first that the field accepts. Either way the result has passed the field's
// `accepts` test when there is one.
bool ParseComponentRef(const FieldInfo& field, const json& v, Component** out,
                       const ObjectResolver& resolve, std::string* error, ComponentIndex* index) {
  std::string wanted = field.RefTypeName();
  if (wanted.empty()) wanted = "component";
  RefText ref;
  if (!ParseRefText(v, &ref, "component reference {\"ref\": path, \"component\": type} or null",
                    error))
    return false;
  if (ref.none) {
    *out = nullptr;
    return true;
  }
  GameObject* object = Resolve(ref, resolve, error);
  if (!object) return false;
  Component* found = nullptr;
  if (!ref.component.empty()) {
    found = Named(*object, ref.component, index);
    if (!found) {
      if (error) {
        *error =
            ref.component == "Transform"
                ? "a Transform is not a component here: make the field an object "
                  "reference and use the object's transform"
                : Quoted(ref.path) + " has no " + ShortenForError(ref.component) + " component";
      }
      return false;
    }
    // Having the named type is not enough, since the name comes from the JSON while the field can
    // hold only certain classes. The later `writeRef` is handed a component that has passed this
    // test.
    if (field.accepts && !field.accepts(found)) {
      if (error)
        *error = ShortenForError(ref.component) + " on " + Quoted(ref.path) + " is not a " + wanted;
      return false;
    }
  } else {
    // A bare path ends up here, and that is the form FieldToJson writes for component fields.
    found = FirstFor(*object, field, index);
    if (!found) {
      if (error) *error = Quoted(ref.path) + " has no " + wanted + " component";
      return false;
    }
  }
  *out = found;
  return true;
}

// ------------------------------------------------------------------ lists

// An array of at most limits::kListLength items.
bool CheckList(const json& v, const FieldInfo& field, std::string* error) {
  if (!v.is_array()) return Fail(error, FieldKindName(field.kind), v);
  // Checked before ParseList reserves memory, so the size of the input cannot set the size of the
  // allocation beyond the limit.
  if (v.size() > limits::kListLength) {
    return Fail(error, FieldKindName(field.kind), v,
                std::to_string(v.size()) + " items, more than the limit of " +
                    std::to_string(limits::kListLength));
  }
  return true;
}

// All or nothing: items gather in a local vector and reach `out` only when the last one has
// parsed. The first bad item ends the work and its zero-based index goes in front of the reason,
// as in: item 2: expected float, found string "x".
template <class T, class ParseOne>
bool ParseList(const json& v, const FieldInfo& field, std::vector<T>* out, std::string* error,
               ParseOne parseOne) {
  if (!CheckList(v, field, error)) return false;
  std::vector<T> items;
  items.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    T item{};
    // Item parsers write here rather than into `error`, so the index can be put before their text.
    std::string why;
    if (!parseOne(v[i], &item, &why)) {
      if (error) *error = "item " + std::to_string(i) + ": " + why;
      return false;
    }
    items.push_back(std::move(item));
  }
  *out = std::move(items);
  return true;
}

// The cast is unchecked: T must be exactly the type the field stores for its kind. FieldToJson and
// FieldFromJson each name that type, and the two must agree.
template <class T>
T& Slot(const FieldInfo& field, void* owner) {
  return *static_cast<T*>(field.address(owner));
}

// Parses into a local first, so a failed write leaves the field exactly as it was.
template <class T, class Parse>
bool Write(const FieldInfo& field, void* owner, Parse parse) {
  // Value-initialised, so numbers start at 0 and pointers at null before the parser runs.
  T value{};
  if (!parse(&value)) return false;
  Slot<T>(field, owner) = std::move(value);
  return true;
}

std::string ObjectPath(const GameObject* object) {
  return object ? object->path() : "";
}

// The bare id, as the driver shows assets everywhere else; reading takes both forms.
json AssetJson(const Asset& asset) {
  // Null for an empty asset matches ParseAsset, which turns null back into an empty Asset; an
  // empty string would be refused there for having no slash.
  return asset.empty() ? json(nullptr) : json(asset.id);
}

// A missing object becomes JSON null rather than an empty path, which ParseRefText would take for
// a path to resolve.
json RefJson(const GameObject* object) {
  if (!object) return nullptr;
  return object->path();
}

}  // namespace

// `max` counts bytes and leaves out the dots, so a shortened text can be up to max + 3 bytes long.
std::string ShortenForError(std::string_view text, std::size_t max) {
  if (text.size() <= max) return std::string(text);
  // Cut between characters: the error may travel on inside JSON, which must stay UTF-8.
  std::size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  // Bytes of the form 10xxxxxx continue a character, and the loop above steps back past them. In
  // "aé" (61 C3 A9) with max 2, the byte at 2 is A9, so the cut moves to 1 and the result is
  // "a...".
  return std::string(text.substr(0, cut)) + "...";
}

// Small objects skip the cache. For others the map is filled on the first question and answers the
// rest. Entries are keyed by the object's address and hold plain pointers, and neither lookup
// refreshes them, so an index must not be used across changes to the components or the life of an
// object.
Component* ComponentIndex::Named(const GameObject& object, const std::string& typeName) {
  if (object.components().size() <= kFewComponents) return object.GetComponent(typeName);
  Found& found = objects_[&object];
  if (!found.named) {
    for (const auto& c : object.components()) {
      // `emplace` keeps the entry already there, so of several components with the same type name
      // the first in the list is found.
      if (c->type()) found.byName.emplace(c->type()->name, c.get());
    }
    // A flag of its own is needed because FirstFor may already have created this object's entry
    // without filling `byName`.
    found.named = true;
  }
  auto it = found.byName.find(typeName);
  return it == found.byName.end() ? nullptr : it->second;
}

// Answers are shared by `refClass`, so all fields with the same `refClass` must accept the same
// components; otherwise one field would get the answer worked out for another.
Component* ComponentIndex::FirstFor(const GameObject& object, const FieldInfo& field) {
  if (object.components().size() <= kFewComponents) return ScanFor(object, field);
  Found& found = objects_[&object];
  // The null placeholder doubles as a remembered miss: if the scan finds nothing, the next
  // question returns null without scanning again.
  auto [it, added] = found.byClass.emplace(field.refClass, nullptr);
  if (added) it->second = ScanFor(object, field);
  return it->second;
}

// The kind alone tells what type lies behind `slot`, so each case must cast to the type that
// FieldFromJson writes for that kind. Nothing in the owner is changed by the casts here.
json FieldToJson(const FieldInfo& field, void* owner) {
  void* slot = field.address(owner);
  switch (field.kind) {
    case FieldKind::Bool:
      return *static_cast<bool*>(slot);
    case FieldKind::Int:
      return *static_cast<int*>(slot);
    case FieldKind::Float:
      return FloatJson(*static_cast<float*>(slot));
    case FieldKind::String:
      return *static_cast<std::string*>(slot);
    case FieldKind::Vector2: {
      auto& v = *static_cast<Vector2*>(slot);
      return json::array({FloatJson(v.x), FloatJson(v.y)});
    }
    case FieldKind::Vector3: {
      auto& v = *static_cast<Vector3*>(slot);
      return json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
    }
    case FieldKind::Quaternion: {
      auto& q = *static_cast<Quaternion*>(slot);
      return json::array({FloatJson(q.x), FloatJson(q.y), FloatJson(q.z), FloatJson(q.w)});
    }
    case FieldKind::Color: {
      auto& c = *static_cast<Color*>(slot);
      return json::array({FloatJson(c.r), FloatJson(c.g), FloatJson(c.b), FloatJson(c.a)});
    }
    case FieldKind::Rect: {
      auto& r = *static_cast<Rect*>(slot);
      return json::array({FloatJson(r.x), FloatJson(r.y), FloatJson(r.width), FloatJson(r.height)});
    }
    case FieldKind::Asset:
      return AssetJson(*static_cast<Asset*>(slot));
    case FieldKind::Enum: {
      int v = *static_cast<int*>(slot);
      // A value outside the names, or a field with no names, is written as its number instead of
      // indexing past the list.
      if (v >= 0 && v < static_cast<int>(field.enumNames.size())) return field.enumNames[v];
      return v;
    }
    case FieldKind::Object:
      return RefJson(*static_cast<GameObject**>(slot));
    case FieldKind::Component: {
      // The slot is not cast like the others: the field's own `readRef` turns whatever pointer it
      // stores into a Component*.
      Component* c = field.readRef ? field.readRef(slot) : nullptr;
      // Writes the path of the object that carries the component, not the component's type. One
      // without an object has no path and is written as null.
      return c && c->gameObject() ? json(ObjectPath(c->gameObject())) : json(nullptr);
    }
    case FieldKind::BoolList: {
      json out = json::array();
      for (bool b : *static_cast<std::vector<bool>*>(slot)) out.push_back(b);
      return out;
    }
    case FieldKind::IntList:
      return *static_cast<std::vector<int>*>(slot);
    case FieldKind::FloatList: {
      json out = json::array();
      // Element by element rather than handing over the vector, so that each float gets the short
      // form from FloatJson.
      for (float f : *static_cast<std::vector<float>*>(slot)) out.push_back(FloatJson(f));
      return out;
    }
    case FieldKind::StringList:
      return *static_cast<std::vector<std::string>*>(slot);
    case FieldKind::Vector3List: {
      json out = json::array();
      for (const Vector3& v : *static_cast<std::vector<Vector3>*>(slot))
        out.push_back(json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}));
      return out;
    }
    case FieldKind::ColorList: {
      json out = json::array();
      for (const Color& c : *static_cast<std::vector<Color>*>(slot))
        out.push_back(
            json::array({FloatJson(c.r), FloatJson(c.g), FloatJson(c.b), FloatJson(c.a)}));
      return out;
    }
    case FieldKind::RectList: {
      json out = json::array();
      for (const Rect& r : *static_cast<std::vector<Rect>*>(slot)) {
        out.push_back(
            json::array({FloatJson(r.x), FloatJson(r.y), FloatJson(r.width), FloatJson(r.height)}));
      }
      return out;
    }
    case FieldKind::AssetList: {
      json out = json::array();
      for (const Asset& a : *static_cast<std::vector<Asset>*>(slot)) out.push_back(AssetJson(a));
      return out;
    }
    case FieldKind::ObjectList: {
      json out = json::array();
      // Null entries are written as null and not skipped, which keeps every other entry at its
      // index.
      for (GameObject* o : *static_cast<std::vector<GameObject*>*>(slot)) out.push_back(RefJson(o));
      return out;
    }
    case FieldKind::ComponentList: {
      json out = json::array();
      if (field.readRefs) {
        for (Component* c : field.readRefs(slot))
          out.push_back(c && c->gameObject() ? json(ObjectPath(c->gameObject())) : json(nullptr));
      }
      return out;
    }
    case FieldKind::Custom: {
      // Stays null when the field has no `readJson`.
      json out;
      if (field.readJson) field.readJson(slot, &out);
      return out;
    }
  }
  return nullptr;
}

// Each case parses, stores and reports through `ok`; `error` is filled by the parser that refused
// the value. `resolve` and `index` matter only to the four reference kinds.
bool FieldFromJson(const FieldInfo& field, void* owner, const json& value,
                   const ObjectResolver& resolve, std::string* error, ComponentIndex* index) {
  bool ok = false;
  switch (field.kind) {
    case FieldKind::Bool:
      ok = Write<bool>(field, owner, [&](bool* v) { return ParseBool(value, v, error); });
      break;
    case FieldKind::Int:
      ok = Write<int>(field, owner, [&](int* v) { return ParseInt(value, v, error); });
      break;
    case FieldKind::Float:
      ok = Write<float>(field, owner, [&](float* v) { return ParseFloat(value, v, error); });
      break;
    case FieldKind::String:
      ok = Write<std::string>(field, owner,
                              [&](std::string* v) { return ParseString(value, v, error); });
      break;
    case FieldKind::Vector2:
      ok = Write<Vector2>(field, owner, [&](Vector2* v) { return ParseVector2(value, v, error); });
      break;
    case FieldKind::Vector3:
      ok = Write<Vector3>(field, owner, [&](Vector3* v) { return ParseVector3(value, v, error); });
      break;
    case FieldKind::Quaternion:
      ok = Write<Quaternion>(field, owner,
                             [&](Quaternion* v) { return ParseQuaternion(value, v, error); });
      break;
    case FieldKind::Color:
      ok = Write<Color>(field, owner, [&](Color* v) { return ParseColor(value, v, error); });
      break;
    case FieldKind::Rect:
      ok = Write<Rect>(field, owner, [&](Rect* v) { return ParseRect(value, v, error); });
      break;
    case FieldKind::Asset:
      ok = Write<Asset>(field, owner, [&](Asset* v) { return ParseAsset(value, v, error); });
      break;
    case FieldKind::Enum:
      // Enumerations are read and written as int, so the field's storage must have that type.
      ok = Write<int>(field, owner, [&](int* v) { return ParseEnum(field, value, v, error); });
      break;
    case FieldKind::Object:
      ok = Write<GameObject*>(field, owner, [&](GameObject** v) {
        return ParseObjectRef(value, v, resolve, error, index);
      });
      break;
    case FieldKind::Component: {
      // Goes round Write because the slot's pointer type is known only to `writeRef`. Parsing into
      // `found` first gives the same promise: a refused value never reaches the field.
      Component* found = nullptr;
      ok = ParseComponentRef(field, value, &found, resolve, error, index);
      if (ok && field.writeRef) field.writeRef(field.address(owner), found);
      break;
    }
    case FieldKind::BoolList:
      ok = Write<std::vector<bool>>(field, owner, [&](std::vector<bool>* v) {
        // std::vector<bool> hands out proxies, so it is filled by hand.
        if (!CheckList(value, field, error)) return false;
        std::vector<bool> items;
        for (std::size_t i = 0; i < value.size(); ++i) {
          bool b = false;
          std::string why;
          if (!ParseBool(value[i], &b, &why)) {
            // Same wording as ParseList, so errors look alike for every kind of list.
            if (error) *error = "item " + std::to_string(i) + ": " + why;
            return false;
          }
          items.push_back(b);
        }
        *v = std::move(items);
        return true;
      });
      break;
    case FieldKind::IntList:
      ok = Write<std::vector<int>>(field, owner, [&](std::vector<int>* v) {
        return ParseList<int>(value, field, v, error, [](const json& j, int* o, std::string* e) {
          return ParseInt(j, o, e);
        });
      });
      break;
    case FieldKind::FloatList:
      ok = Write<std::vector<float>>(field, owner, [&](std::vector<float>* v) {
        return ParseList<float>(
            value, field, v, error,
            [](const json& j, float* o, std::string* e) { return ParseFloat(j, o, e); });
      });
      break;
    case FieldKind::StringList:
      ok = Write<std::vector<std::string>>(field, owner, [&](std::vector<std::string>* v) {
        return ParseList<std::string>(
            value, field, v, error,
            [](const json& j, std::string* o, std::string* e) { return ParseString(j, o, e); });
      });
      break;
    case FieldKind::Vector3List:
      ok = Write<std::vector<Vector3>>(field, owner, [&](std::vector<Vector3>* v) {
        return ParseList<Vector3>(
            value, field, v, error,
            [](const json& j, Vector3* o, std::string* e) { return ParseVector3(j, o, e); });
      });
      break;
    case FieldKind::ColorList:
      ok = Write<std::vector<Color>>(field, owner, [&](std::vector<Color>* v) {
        return ParseList<Color>(
            value, field, v, error,
            [](const json& j, Color* o, std::string* e) { return ParseColor(j, o, e); });
      });
      break;
    case FieldKind::RectList:
      ok = Write<std::vector<Rect>>(field, owner, [&](std::vector<Rect>* v) {
        return ParseList<Rect>(value, field, v, error, [](const json& j, Rect* o, std::string* e) {
          return ParseRect(j, o, e);
        });
      });
      break;
    case FieldKind::AssetList:
      ok = Write<std::vector<Asset>>(field, owner, [&](std::vector<Asset>* v) {
        return ParseList<Asset>(
            value, field, v, error,
            [](const json& j, Asset* o, std::string* e) { return ParseAsset(j, o, e); });
      });
      break;
    case FieldKind::ObjectList:
      ok = Write<std::vector<GameObject*>>(field, owner, [&](std::vector<GameObject*>* v) {
        // The lambda captures by reference because items need `resolve` and `index`. A null item
        // is valid and is stored as a null pointer, matching what FieldToJson writes.
        return ParseList<GameObject*>(value, field, v, error,
                                      [&](const json& j, GameObject** o, std::string* e) {
                                        return ParseObjectRef(j, o, resolve, e, index);
                                      });
      });
      break;
    case FieldKind::ComponentList: {
      // Collected as plain Component pointers and handed over in one go, so one bad item means
      // `writeRefs` is not called at all.
      std::vector<Component*> found;
      ok = ParseList<Component*>(value, field, &found, error,
                                 [&](const json& j, Component** o, std::string* e) {
                                   return ParseComponentRef(field, j, o, resolve, e, index);
                                 });
      if (ok && field.writeRefs) field.writeRefs(field.address(owner), found);
      break;
    }
    case FieldKind::Custom:
      // The field's own function gets the live address, without the local copy that Write uses, so
      // leaving the field as it was on failure is up to that function.
      ok = field.writeJson && field.writeJson(value, field.address(owner), error);
      break;
  }
  // Runs after the new value is in place, so the callback sees it. It is called for each
  // successful write, even one that stores the same value again, and not after a failed one.
  if (ok && field.changed) field.changed(owner);
  return ok;
}

}  // namespace cw
