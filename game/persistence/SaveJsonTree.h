#pragma once

// The JSON library behind SaveJson. Included only by the units that convert records: it is slow to
// compile.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/persistence/SaveJson.h"
#include "game/persistence/SaveRecords.h"

namespace game::savejson {

// A parsed save text: members in file order, and numbers with a fraction read as the floats the
// game holds.
using Json =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// A value that does not fit its field; `path` grows as the error leaves nested records.
struct ReadError : std::runtime_error {
  explicit ReadError(std::string message, std::string where = {})
      : std::runtime_error(where.empty() ? message : where + ": " + message),
        path(std::move(where)),
        text(std::move(message)) {}
  // The same error seen from the member or element `outer` that holds the value.
  ReadError Within(const std::string& outer) const {
    if (path.empty()) return ReadError(text, outer);
    return ReadError(text, path[0] == '[' ? outer + path : outer + "." + path);
  }
  std::string path;
  std::string text;
};

Json Parse(std::string_view text);
[[noreturn]] void Fail(const std::string& what, const Json& found);

// Finds members of one object: exact name first (starting where the last one was found, as files
// keep the written order), then ignoring case.
class Members {
 public:
  explicit Members(const Json& object);
  const Json* Find(std::string_view key);

 private:
  const Json::object_t* object_ = nullptr;
  size_t cursor_ = 0;
};

// Writes save text straight from the records, without building a tree first.
class Emitter {
 public:
  explicit Emitter(JsonStyle style) : indent_(style == JsonStyle::Indented) { out.reserve(1 << 16); }
  std::string out;

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  void Key(const char* key);
  void Null();
  void Bool(bool v);
  void Int(std::int64_t v);
  void Float(float v);
  void String(const std::string& v);

 private:
  void Open(char bracket);
  void Close(char bracket);
  // Comma and line break before an array element.
  void Element();
  void Newline();
  struct Level {
    bool array;
    bool empty;
  };
  std::vector<Level> levels_;
  bool indent_;
};

// Values.
void Emit(Emitter& e, float v);
void Emit(Emitter& e, int v);
void Emit(Emitter& e, bool v);
void Emit(Emitter& e, const std::string& v);
void Emit(Emitter& e, const engine::Vector3& v);
void Emit(Emitter& e, const engine::Quaternion& q);
void Emit(Emitter& e, const engine::Color& c);
void Emit(Emitter& e, const engine::Guid& g);
void Emit(Emitter& e, const Point& p);
void Emit(Emitter& e, const engine::JointDrive& d);
void Emit(Emitter& e, const engine::SoftJointLimit& l);
void Emit(Emitter& e, const SoftJointLimitSpring& s);
void Emit(Emitter& e, ItemKind k);
void Emit(Emitter& e, Side s);
void Emit(Emitter& e, engine::ConfigurableJointMotion m);

void FromJson(const Json& j, float& v);
void FromJson(const Json& j, int& v);
void FromJson(const Json& j, bool& v);
void FromJson(const Json& j, std::string& v);
void FromJson(const Json& j, engine::Vector3& v);
void FromJson(const Json& j, engine::Quaternion& q);
void FromJson(const Json& j, engine::Color& c);
void FromJson(const Json& j, engine::Guid& g);
void FromJson(const Json& j, Point& p);
void FromJson(const Json& j, engine::JointDrive& d);
void FromJson(const Json& j, engine::SoftJointLimit& l);
void FromJson(const Json& j, SoftJointLimitSpring& s);
void FromJson(const Json& j, ItemKind& k);
void FromJson(const Json& j, Side& s);
void FromJson(const Json& j, engine::ConfigurableJointMotion& m);
// Rectangular only.
void FromJson(const Json& j, FloatTable3& table);

// Records.
#define TINKER_SAVE_RECORD(T)        \
  void Emit(Emitter& e, const T& r); \
  void FromJson(const Json& j, T& r);
TINKER_SAVE_RECORD(ConnectionSave)
TINKER_SAVE_RECORD(JointSave)
TINKER_SAVE_RECORD(PushButtonSave)
TINKER_SAVE_RECORD(SwitchSave)
TINKER_SAVE_RECORD(SensorSave)
TINKER_SAVE_RECORD(ControllerSave)
TINKER_SAVE_RECORD(TimerControllerSave)
TINKER_SAVE_RECORD(TimerSave)
TINKER_SAVE_RECORD(EngineSave)
TINKER_SAVE_RECORD(ThrusterSave)
TINKER_SAVE_RECORD(HoverEngineSave)
TINKER_SAVE_RECORD(SuspensionSave)
TINKER_SAVE_RECORD(MechanismSave)
TINKER_SAVE_RECORD(CannonSave)
TINKER_SAVE_RECORD(PlasmaGunSave)
TINKER_SAVE_RECORD(TVCameraSave)
TINKER_SAVE_RECORD(FlashLightSave)
TINKER_SAVE_RECORD(ColorfulSave)
TINKER_SAVE_RECORD(LogicGateSave)
TINKER_SAVE_RECORD(DriverSeatSave)
TINKER_SAVE_RECORD(RadioSave)
TINKER_SAVE_RECORD(TVSave)
TINKER_SAVE_RECORD(TextSignSave)
TINKER_SAVE_RECORD(MultiblockSave)
TINKER_SAVE_RECORD(BearingSave)
TINKER_SAVE_RECORD(TankTrackScriptSave)
TINKER_SAVE_RECORD(RootSave)
TINKER_SAVE_RECORD(LevelSave)
TINKER_SAVE_RECORD(ObjectSave)
#undef TINKER_SAVE_RECORD

// Containers: null for an empty optional; a list as an array, null reading as empty; a dictionary
// as [{"Key": k, "Value": v}, ...].
template <class T>
void Emit(Emitter& e, const std::optional<T>& v);
template <class T>
void FromJson(const Json& j, std::optional<T>& v);
template <class T>
void Emit(Emitter& e, const std::vector<T>& list);
template <class T>
void FromJson(const Json& j, std::vector<T>& list);
template <class K, class V>
void Emit(Emitter& e, const std::vector<std::pair<K, V>>& dictionary);
template <class K, class V>
void FromJson(const Json& j, std::vector<std::pair<K, V>>& dictionary);

template <class T>
void Emit(Emitter& e, const std::optional<T>& v) {
  if (v)
    Emit(e, *v);
  else
    e.Null();
}

template <class T>
void FromJson(const Json& j, std::optional<T>& v) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  T value{};
  FromJson(j, value);
  v = std::move(value);
}

template <class T>
void Emit(Emitter& e, const std::vector<T>& list) {
  e.BeginArray();
  for (const T& item : list) Emit(e, item);
  e.EndArray();
}

// Appends to the list, as a list the record already holds is filled in place.
template <class T>
void FromJson(const Json& j, std::vector<T>& list) {
  if (j.is_null()) return;
  if (!j.is_array()) Fail("expected an array", j);
  list.reserve(list.size() + j.size());
  size_t i = 0;
  for (const Json& e : j) {
    T value{};
    try {
      FromJson(e, value);
    } catch (const ReadError& err) {
      throw err.Within("[" + std::to_string(i) + "]");
    }
    list.push_back(std::move(value));
    ++i;
  }
}

template <class K, class V>
void Emit(Emitter& e, const std::vector<std::pair<K, V>>& dictionary) {
  e.BeginArray();
  for (const auto& [key, value] : dictionary) {
    e.BeginObject();
    e.Key("Key");
    Emit(e, key);
    e.Key("Value");
    Emit(e, value);
    e.EndObject();
  }
  e.EndArray();
}

template <class K, class V>
void FromJson(const Json& j, std::vector<std::pair<K, V>>& dictionary) {
  if (!j.is_array()) Fail("a dictionary must be an array of entries", j);
  dictionary.clear();
  for (const Json& e : j) {
    if (!e.is_object()) Fail("a dictionary entry must be an object", e);
    // Only the exact names: other members of an entry are passed over.
    auto key = e.find("Key");
    if (key == e.end()) throw ReadError("a dictionary entry has no \"Key\"");
    K k{};
    FromJson(*key, k);
    V v{};
    auto value = e.find("Value");
    if (value != e.end()) FromJson(*value, v);
    for (const auto& existing : dictionary)
      if (existing.first == k) throw ReadError("a dictionary holds the key " + key->dump() + " twice");
    dictionary.emplace_back(std::move(k), std::move(v));
  }
}

// Reads one member into `field` when it is present; a wrong value names the member.
template <class T>
void Read(Members& members, const char* key, T& field) {
  const Json* j = members.Find(key);
  if (!j) return;
  try {
    FromJson(*j, field);
  } catch (const ReadError& err) {
    throw err.Within(key);
  }
}

template <class T>
std::string WriteText(const T& value, JsonStyle style) {
  Emitter e(style);
  Emit(e, value);
  return std::move(e.out);
}

template <class T>
std::optional<T> ReadText(std::string_view text, std::string* error) {
  try {
    const Json tree = Parse(text);
    T out{};
    FromJson(tree, out);
    return out;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace game::savejson
