// The JSON core of the save files: parsing with bounds, the writer and the forms of single values.
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "game/persistence/SaveJsonTree.h"

namespace game {

std::string FormatSaveFloat(float value) {
  if (std::isnan(value)) return "0.0";
  if (std::isinf(value)) value = value > 0 ? FLT_MAX : -FLT_MAX;
  if (value == 0.f) return std::signbit(value) ? "-0.0" : "0.0";
  // The shortest digits that read back to the same float, as d.ddde±x.
  char buf[48];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string_view sci(buf, size_t(res.ptr - buf));
  const bool negative = sci[0] == '-';
  const size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
    if (c != '.') digits += c;
  int exponent = 0;
  std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);

  std::string out = negative ? "-" : "";
  if (exponent < -4 || exponent >= 15) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
  }
  if (exponent < 0) return out + "0." + std::string(size_t(-exponent - 1), '0') + digits;
  const size_t whole = size_t(exponent) + 1;
  if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0') + ".0";
  return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

namespace savejson {

namespace {

// Nesting depth outside strings, checked before the parser recurses into it.
void CheckDepth(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > SaveJsonLimits::kMaxDepth)
        throw ReadError("the text nests deeper than " + std::to_string(SaveJsonLimits::kMaxDepth) + " levels");
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
}

const char* TypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    default: return "an unknown value";
  }
}

void AppendEscaped(std::string& out, const std::string& s) {
  out += '"';
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          static const char* hex = "0123456789abcdef";
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

void Newline(std::string& out, int level) {
  out += '\n';
  out.append(size_t(level) * 2, ' ');
}

void DumpValue(const Json& j, std::string& out, bool indent, int level) {
  switch (j.type()) {
    case Json::value_t::object: {
      const auto& o = j.get_ref<const Json::object_t&>();
      if (o.empty()) {
        out += "{}";
        return;
      }
      out += '{';
      bool first = true;
      for (const auto& [key, value] : o) {
        if (!first) out += ',';
        first = false;
        if (indent) Newline(out, level + 1);
        AppendEscaped(out, key);
        out += indent ? ": " : ":";
        DumpValue(value, out, indent, level + 1);
      }
      if (indent) Newline(out, level);
      out += '}';
      return;
    }
    case Json::value_t::array: {
      const auto& a = j.get_ref<const Json::array_t&>();
      if (a.empty()) {
        out += "[]";
        return;
      }
      out += '[';
      bool first = true;
      for (const Json& value : a) {
        if (!first) out += ',';
        first = false;
        if (indent) Newline(out, level + 1);
        DumpValue(value, out, indent, level + 1);
      }
      if (indent) Newline(out, level);
      out += ']';
      return;
    }
    case Json::value_t::string: AppendEscaped(out, j.get_ref<const std::string&>()); return;
    case Json::value_t::boolean: out += j.get<bool>() ? "true" : "false"; return;
    case Json::value_t::number_integer: out += std::to_string(j.get<std::int64_t>()); return;
    case Json::value_t::number_unsigned: out += std::to_string(j.get<std::uint64_t>()); return;
    case Json::value_t::number_float: out += FormatSaveFloat(j.get<float>()); return;
    default: out += "null"; return;
  }
}

// Reads the members of a small fixed-shape object by exact name.
float FloatMember(const Json& j, const char* key, float fallback) {
  Members m(j);
  float v = fallback;
  Read(m, key, v);
  return v;
}

void RequireObject(const Json& j) {
  if (!j.is_object()) Fail("expected an object", j);
}

}  // namespace

Json Parse(std::string_view text) {
  if (text.size() > SaveJsonLimits::kMaxTextBytes)
    throw ReadError("the text is larger than " + std::to_string(SaveJsonLimits::kMaxTextBytes >> 20) + " MB");
  CheckDepth(text);
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    // Without the library's "[json.exception...] " tag.
    std::string what = e.what();
    const size_t close = what.find("] ");
    throw ReadError(close == std::string::npos ? what : what.substr(close + 2));
  }
}

std::string Dump(const Json& value, JsonStyle style) {
  std::string out;
  out.reserve(4096);
  DumpValue(value, out, style == JsonStyle::Indented, 0);
  return out;
}

void Fail(const std::string& what, const Json& found) { throw ReadError(what + ", found " + TypeName(found)); }

Members::Members(const Json& object) {
  if (!object.is_object()) Fail("expected an object", object);
  object_ = &object.get_ref<const Json::object_t&>();
}

const Json* Members::Find(std::string_view key) {
  const Json::object_t::Container& o = *object_;
  const size_t n = o.size();
  for (size_t k = 0; k < n; ++k) {
    const size_t i = (cursor_ + k) % n;
    if (o[i].first == key) {
      cursor_ = i + 1;
      return &o[i].second;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    const std::string& name = o[i].first;
    if (name.size() != key.size()) continue;
    bool same = true;
    for (size_t c = 0; c < name.size() && same; ++c)
      same = std::tolower(static_cast<unsigned char>(name[c])) == std::tolower(static_cast<unsigned char>(key[c]));
    if (same) return &o[i].second;
  }
  return nullptr;
}

Json Object() { return Json::object(); }

Json ToJson(float v) { return Json(v); }
Json ToJson(int v) { return Json(std::int64_t(v)); }
Json ToJson(bool v) { return Json(v); }
Json ToJson(const std::string& v) { return Json(v); }

Json ToJson(const engine::Vector3& v) {
  Json o = Object();
  Put(o, "x", v.x);
  Put(o, "y", v.y);
  Put(o, "z", v.z);
  return o;
}

Json ToJson(const engine::Quaternion& q) {
  Json o = Object();
  Put(o, "x", q.x);
  Put(o, "y", q.y);
  Put(o, "z", q.z);
  Put(o, "w", q.w);
  Put(o, "eulerAngles", ToJson(q.eulerAngles()));
  return o;
}

Json ToJson(const engine::Color& c) {
  Json o = Object();
  Put(o, "r", c.r);
  Put(o, "g", c.g);
  Put(o, "b", c.b);
  Put(o, "a", c.a);
  return o;
}

Json ToJson(const engine::Guid& g) { return Json(g.ToString()); }

Json ToJson(const Point& p) {
  Json o = Object();
  Put(o, "X", p.X);
  Put(o, "Y", p.Y);
  Put(o, "Z", p.Z);
  return o;
}

Json ToJson(const engine::JointDrive& d) {
  Json o = Object();
  Put(o, "mode", std::int64_t(0));
  Put(o, "positionSpring", d.positionSpring);
  Put(o, "positionDamper", d.positionDamper);
  Put(o, "maximumForce", d.maximumForce);
  return o;
}

Json ToJson(const engine::SoftJointLimit& l) {
  Json o = Object();
  Put(o, "limit", l.limit);
  Put(o, "bounciness", l.bounciness);
  return o;
}

Json ToJson(const SoftJointLimitSpring&) { return Object(); }
Json ToJson(ItemKind k) { return Json(std::int64_t(k)); }
Json ToJson(Side s) { return Json(std::int64_t(s)); }
Json ToJson(engine::ConfigurableJointMotion m) { return Json(std::int64_t(m)); }

void FromJson(const Json& j, float& v) {
  float f = 0.f;
  if (j.is_number_float())
    f = j.get<float>();
  else if (j.is_number_integer())
    f = float(j.get<std::int64_t>());
  else if (j.is_number_unsigned())
    f = float(j.get<std::uint64_t>());
  else
    Fail("expected a number", j);
  if (!std::isfinite(f)) throw ReadError("the number is not finite or out of range for a float");
  v = f;
}

void FromJson(const Json& j, int& v) {
  constexpr auto lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  if (j.is_number_integer()) {
    const auto n = j.get<std::int64_t>();
    if (n < lo || n > hi) throw ReadError("the number is out of range for an integer");
    v = int(n);
  } else if (j.is_number_unsigned()) {
    throw ReadError("the number is out of range for an integer");
  } else if (j.is_number_float()) {
    const float f = j.get<float>();
    if (!std::isfinite(f) || f != std::trunc(f) || f < float(lo) || f >= float(hi))
      throw ReadError("expected a whole number");
    v = int(f);
  } else {
    Fail("expected an integer", j);
  }
}

void FromJson(const Json& j, bool& v) {
  if (!j.is_boolean()) Fail("expected true or false", j);
  v = j.get<bool>();
}

void FromJson(const Json& j, std::string& v) {
  if (j.is_null()) {
    v.clear();
    return;
  }
  if (!j.is_string()) Fail("expected a string", j);
  v = j.get_ref<const std::string&>();
}

void FromJson(const Json& j, engine::Vector3& v) {
  Members m(j);
  Read(m, "x", v.x);
  Read(m, "y", v.y);
  Read(m, "z", v.z);
}

void FromJson(const Json& j, engine::Quaternion& q) {
  Members m(j);
  engine::Quaternion read = q;
  Read(m, "x", read.x);
  Read(m, "y", read.y);
  Read(m, "z", read.z);
  Read(m, "w", read.w);
  const Json* euler = m.Find("eulerAngles");
  if (euler) {
    engine::Vector3 angles;
    try {
      FromJson(*euler, angles);
    } catch (const ReadError& err) {
      throw err.Within("eulerAngles");
    }
    // The angles set the rotation; when they are exactly those of the components (a file written
    // by the game), the components are kept as written so that a save reads back bit for bit.
    const engine::Vector3 own = read.eulerAngles();
    if (own.x != angles.x || own.y != angles.y || own.z != angles.z) read = engine::Quaternion::Euler(angles);
  }
  q = read;
}

void FromJson(const Json& j, engine::Color& c) {
  Members m(j);
  Read(m, "r", c.r);
  Read(m, "g", c.g);
  Read(m, "b", c.b);
  Read(m, "a", c.a);
}

void FromJson(const Json& j, engine::Guid& g) {
  if (j.is_null()) {
    g = engine::Guid::Empty();
    return;
  }
  if (!j.is_string()) Fail("expected an identifier", j);
  const std::string& text = j.get_ref<const std::string&>();
  if (text.empty()) {
    g = engine::Guid::Empty();
    return;
  }
  if (!engine::Guid::TryParse(text, g)) throw ReadError("\"" + text.substr(0, 40) + "\" is not an identifier");
}

void FromJson(const Json& j, Point& p) {
  RequireObject(j);
  float xyz[3] = {0.f, 0.f, 0.f};
  for (const auto& [key, value] : j.get_ref<const Json::object_t&>()) {
    if (key.size() != 1 || key[0] < 'X' || key[0] > 'Z') continue;
    float f = 0.f;
    try {
      FromJson(value, f);
    } catch (const ReadError& err) {
      throw err.Within(key);
    }
    // A 32-bit integer, halves to the even one, kept as a float.
    const double whole = std::nearbyint(double(f));
    if (whole < -2147483648.0 || whole > 2147483647.0) throw ReadError("the number is out of range", key);
    xyz[key[0] - 'X'] = float(whole);
  }
  p = Point(engine::Vector3(xyz[0], xyz[1], xyz[2]));
}

void FromJson(const Json& j, engine::JointDrive& d) {
  Members m(j);
  Read(m, "positionSpring", d.positionSpring);
  Read(m, "positionDamper", d.positionDamper);
  Read(m, "maximumForce", d.maximumForce);
}

void FromJson(const Json& j, engine::SoftJointLimit& l) {
  Members m(j);
  Read(m, "limit", l.limit);
  Read(m, "bounciness", l.bounciness);
}

void FromJson(const Json& j, SoftJointLimitSpring& s) {
  RequireObject(j);
  s.spring = FloatMember(j, "spring", 0.f);
  s.damper = FloatMember(j, "damper", 0.f);
}

namespace {
int EnumValue(const Json& j, int count, const char* what) {
  int v = 0;
  FromJson(j, v);
  if (v < 0 || v >= count) throw ReadError(std::to_string(v) + " is not a " + what);
  return v;
}
}  // namespace

void FromJson(const Json& j, ItemKind& k) { k = ItemKind(EnumValue(j, kItemKindCount, "kind of item")); }
void FromJson(const Json& j, Side& s) { s = Side(EnumValue(j, 10, "side")); }
void FromJson(const Json& j, engine::ConfigurableJointMotion& m) {
  m = engine::ConfigurableJointMotion(EnumValue(j, 3, "joint motion"));
}

void FromJson(const Json& j, FloatTable3& table) {
  table.clear();
  if (j.is_null()) return;
  FromJson<std::vector<std::vector<float>>>(j, table);
  const size_t steps = table.empty() ? 0 : table[0].size();
  const size_t numbers = steps == 0 ? 0 : table[0][0].size();
  for (const auto& line : table) {
    if (line.size() != steps) throw ReadError("a program table must be rectangular");
    for (const auto& step : line)
      if (step.size() != numbers) throw ReadError("a program table must be rectangular");
  }
}

}  // namespace savejson

template <class T>
std::string SaveJson::Write(const T& value, JsonStyle style) {
  return savejson::WriteText(value, style);
}

template <class T>
std::optional<T> SaveJson::Read(std::string_view text, std::string* error) {
  return savejson::ReadText<T>(text, error);
}

#define TINKER_SAVE_JSON_TYPE(...)                                                    \
  template std::string SaveJson::Write<__VA_ARGS__>(const __VA_ARGS__&, JsonStyle); \
  template std::optional<__VA_ARGS__> SaveJson::Read<__VA_ARGS__>(std::string_view, std::string*);
TINKER_SAVE_JSON_TYPE(float)
TINKER_SAVE_JSON_TYPE(int)
TINKER_SAVE_JSON_TYPE(bool)
TINKER_SAVE_JSON_TYPE(std::string)
TINKER_SAVE_JSON_TYPE(engine::Vector3)
TINKER_SAVE_JSON_TYPE(engine::Quaternion)
TINKER_SAVE_JSON_TYPE(engine::Color)
TINKER_SAVE_JSON_TYPE(engine::Guid)
TINKER_SAVE_JSON_TYPE(Point)
TINKER_SAVE_JSON_TYPE(engine::JointDrive)
TINKER_SAVE_JSON_TYPE(engine::SoftJointLimit)
TINKER_SAVE_JSON_TYPE(SoftJointLimitSpring)
TINKER_SAVE_JSON_TYPE(FloatTable3)
TINKER_SAVE_JSON_TYPE(SaveDictionary<std::string, int>)
TINKER_SAVE_JSON_TYPE(SaveDictionary<std::string, float>)
TINKER_SAVE_JSON_TYPE(SaveDictionary<std::string, std::string>)
TINKER_SAVE_JSON_TYPE(SaveDictionary<Point, int>)
TINKER_SAVE_JSON_TYPE(SaveDictionary<Point, std::string>)
TINKER_SAVE_JSON_TYPE(std::optional<SaveDictionary<std::string, int>>)
TINKER_SAVE_JSON_TYPE(std::optional<SaveDictionary<Point, int>>)
#undef TINKER_SAVE_JSON_TYPE

}  // namespace game
