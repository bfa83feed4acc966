/*
 * Reads, writes and lists the stored preferences through Prefs. Reads and writes both pass PrefKey
 * first, which yields a key that is not empty and one of three kinds; that kind then picks the
 * typed call. The dump names kinds with the same words PrefKey accepts, so an entry can be fed
 * back as a write.
 */
#include "platform/driver/DriverImpl.h"

namespace cw {

bool Driver::Impl::PrefKey(Fields& f, std::string* key, SettingsStore::Kind* kind) {
  std::string kindName;
  if (!f.Get("key", key) || !f.Get("kind", &kindName)) return false;
  if (key->empty()) return Fail("field 'key' must not be empty");
  if (!ParseKind(kindName, kind))
    return Fail("field 'kind' must be \"int\", \"float\" or \"string\", not " + Quoted(kindName));
  return true;
}

bool Driver::Impl::PrefGet(Fields& f, Answer& a) {
  std::string key;
  SettingsStore::Kind kind{};
  if (!PrefKey(f, &key, &kind)) return false;
  switch (kind) {
    case SettingsStore::Kind::Int:
      a["value"] = Prefs::GetInt(key);
      break;
    case SettingsStore::Kind::Float:
      a["value"] = Number(Prefs::GetFloat(key));
      break;
    case SettingsStore::Kind::String:
      a["value"] = Prefs::GetString(key);
      break;
  }
  // Tells a stored value from what a missing key reads as. Only the key is asked about, not the
  // kind.
  a["present"] = Prefs::HasKey(key);
  return true;
}

bool Driver::Impl::PrefSet(Fields& f, Answer&) {
  std::string key;
  SettingsStore::Kind kind{};
  if (!PrefKey(f, &key, &kind)) return false;
  switch (kind) {
    case SettingsStore::Kind::Int: {
      int value = 0;
      if (!f.Get("value", &value)) return false;
      Prefs::SetInt(key, value);
      break;
    }
    case SettingsStore::Kind::Float: {
      double value = 0;
      if (!f.Get("value", &value)) return false;
      // Tested as a double, before the cast: 3e38 passes, while 1e39 is beyond the float range and
      // converting it would be undefined.
      if (std::abs(value) > std::numeric_limits<float>::max())
        return Fail("field 'value' is too large for a float");
      Prefs::SetFloat(key, static_cast<float>(value));
      break;
    }
    case SettingsStore::Kind::String: {
      std::string value;
      // The kind decides what 'value' may be, so the text rule with its length limit is applied
      // here, once the kind is known to be a string.
      if (!f.Require("value") ||
          !f.Check(FieldRule::Text("value", Limits::kMaxTextBytes), f.Raw("value")) ||
          !f.Get("value", &value))
        return false;
      Prefs::SetString(key, value);
      break;
    }
  }
  return true;
}

bool Driver::Impl::PrefDump(Fields&, Answer& a) {
  Answer all = Answer::object();
  for (const SettingsStore::Entry& e : Prefs::Store().Dump()) {
    Answer entry;
    entry["kind"] = KindName(e.kind);
    switch (e.kind) {
      case SettingsStore::Kind::Int:
        entry["value"] = e.intValue;
        break;
      case SettingsStore::Kind::Float:
        entry["value"] = Number(e.floatValue);
        break;
      case SettingsStore::Kind::String:
        entry["value"] = e.stringValue;
        break;
    }
    // Entries are keyed by name, so each carries its kind beside the value.
    all[e.key] = std::move(entry);
  }
  a["value"] = std::move(all);
  return true;
}

}  // namespace cw
