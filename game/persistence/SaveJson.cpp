// The JSON core of the save files: parsing with bounds, the writer and the forms of single values.
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "game/persistence/SaveJsonTree.h"

namespace game {

namespace {

// Writes the save form of a float into `out` (at least 32 bytes) and returns its length.
size_t FormatFloatInto(float value, char* out) {
  char* p = out;
  // Both replacements must come before to_chars, which would write "nan" or "inf": text without
  // the 'e' at which the digit loop below stops.
  if (std::isnan(value)) value = 0.f;
  if (std::isinf(value)) value = value > 0 ? FLT_MAX : -FLT_MAX;
  // Zero has no leading digit to place, so it is written directly. signbit finds the sign of
  // negative zero, which compares equal to zero, and gives "-0.0".
  if (value == 0.f) {
    if (std::signbit(value)) *p++ = '-';
    std::memcpy(p, "0.0", 3);
    return size_t(p - out) + 3;
  }
  // The shortest digits that read back to the same float, as d.ddde±x.
  char sci[32];
  const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
  const char* c = sci;
  if (*c == '-') {
    *p++ = '-';
    ++c;
  }
  // Collects the digits without the point: 123.5 arrives as "1.235e+02" and gives "1235" with n =
  // 4. A float needs at most nine digits, so the array has room.
  char digits[16];
  size_t n = 0;
  for (; *c != 'e'; ++c)
    if (*c != '.') digits[n++] = *c;
  ++c;
  // The exponent's sign is always written, as in "1e+00", and from_chars does not accept a plus,
  // so the sign is read by hand and skipped.
  const bool negativeExponent = *c == '-';
  ++c;
  int exponent = 0;
  std::from_chars(c, res.ptr, exponent);
  if (negativeExponent) exponent = -exponent;

  // One digit stays before the point: 1.5e20 has the digits "15" and becomes "1.5E+20". A single
  // digit gets no point, as in "1E-05".
  if (exponent < -4 || exponent >= 15) {
    *p++ = digits[0];
    if (n > 1) {
      *p++ = '.';
      std::memcpy(p, digits + 1, n - 1);
      p += n - 1;
    }
    *p++ = 'E';
    *p++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    // Pads the exponent to two digits. A float's exponent never needs more than two, so the four
    // bytes given to to_chars are enough.
    if (magnitude < 10) *p++ = '0';
    p = std::to_chars(p, p + 4, magnitude).ptr;
    return size_t(p - out);
  }
  if (exponent < 0) {
    *p++ = '0';
    *p++ = '.';
    // The exponent is -4 to -1 here. For 0.00123 it is -3, so two zeros go between the point and
    // the digits "123".
    for (int z = 0; z < -exponent - 1; ++z) *p++ = '0';
    std::memcpy(p, digits, n);
    return size_t(p - out) + n;
  }
  // Number of digits before the point: exponent 2 means three, as in 123.5.
  const size_t whole = size_t(exponent) + 1;
  // No fraction is left. 1200 has the digits "12" and whole = 4, so two zeros are added and the
  // result is "1200.0". Equal counts belong here too, or the text would end in a bare point.
  if (n <= whole) {
    std::memcpy(p, digits, n);
    p += n;
    for (size_t z = n; z < whole; ++z) *p++ = '0';
    std::memcpy(p, ".0", 2);
    return size_t(p - out) + 2;
  }
  std::memcpy(p, digits, whole);
  p += whole;
  *p++ = '.';
  std::memcpy(p, digits + whole, n - whole);
  return size_t(p - out) + (n - whole);
}

}  // namespace

std::string FormatSaveFloat(float value) {
  char buf[48];
  return std::string(buf, FormatFloatInto(value, buf));
}

namespace savejson {

namespace {

// Nesting depth outside strings, checked before the parser recurses into it.
void CheckDepth(std::string_view text) {
  // Only counts brackets and leaves matching them to the parser. A stray closing bracket may take
  // the count below zero, but the parser rejects the text at that point anyway.
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the character after a backslash, so an escaped quote does not end the string and
      // brackets after it are still ignored.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      // The 64th open level passes and the 65th throws.
      if (++depth > SaveJsonLimits::kMaxDepth)
        throw ReadError("the text nests deeper than " + std::to_string(SaveJsonLimits::kMaxDepth) + " levels");
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
}

const char* TypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    default:
      return "an unknown value";
  }
}

void AppendEscaped(std::string& out, const std::string& s) {
  out += '"';
  size_t plain = 0;  // start of the run of characters kept as they are
  for (size_t i = 0; i < s.size(); ++i) {
    // Unsigned, so that bytes of 0x80 and above, as in UTF-8 text, count as plain and are copied
    // unchanged. As negative values they would fall below 0x20.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    // Copies the plain run before the special character in one step. For a"b this appends a, moves
    // the start past the quote and writes the escape; the append after the loop adds b.
    out.append(s, plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default: {
        static const char* hex = "0123456789abcdef";
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
  }
  out.append(s, plain, s.size() - plain);
  out += '"';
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
  // The cheap size test comes first, so the depth scan and the parser never run over an oversized
  // text.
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

void Emitter::Newline() {
  out += '\n';
  out.append(levels_.size() * 2, ' ');
}

void Emitter::Element() {
  // Every value writer calls this first. It acts only directly inside an array: in an object, Key
  // has already written the comma and line break, and a top-level value needs neither.
  if (levels_.empty() || !levels_.back().array) return;
  if (!levels_.back().empty) out += ',';
  levels_.back().empty = false;
  if (indent_) Newline();
}

void Emitter::Open(char bracket) {
  // Must run before the new level is pushed, because the comma belongs to the array that contains
  // this bracket.
  Element();
  out += bracket;
  levels_.push_back({bracket == '[', true});
}

void Emitter::Close(char bracket) {
  const bool empty = levels_.back().empty;
  // Popped before the line break, so the closing bracket is indented like the line that opened it.
  // An empty container stays on one line as {} or [].
  levels_.pop_back();
  if (indent_ && !empty) Newline();
  out += bracket;
}

void Emitter::Key(const char* key) {
  // Needs an open object, since back() on an empty stack is undefined. The caller must write
  // exactly one value after each key.
  Level& level = levels_.back();
  if (!level.empty) out += ',';
  level.empty = false;
  if (indent_) Newline();
  out += '"';
  out += key;  // the records' own names: nothing to escape
  out += indent_ ? "\": " : "\":";
}

void Emitter::Null() {
  Element();
  out += "null";
}

void Emitter::Bool(bool v) {
  Element();
  out += v ? "true" : "false";
}

void Emitter::Int(std::int64_t v) {
  Element();
  // The longest 64-bit integer takes 20 characters with its sign, so the conversion cannot run out
  // of room.
  char buf[24];
  out.append(buf, size_t(std::to_chars(buf, buf + sizeof buf, v).ptr - buf));
}

void Emitter::Float(float v) {
  Element();
  char buf[48];
  out.append(buf, FormatFloatInto(v, buf));
}

void Emitter::String(const std::string& v) {
  Element();
  AppendEscaped(out, v);
}

void Fail(const std::string& what, const Json& found) { throw ReadError(what + ", found " + TypeName(found)); }

Members::Members(const Json& object) {
  if (!object.is_object()) Fail("expected an object", object);
  // Points into the parsed tree without copying, so the tree must outlive this object and the
  // pointers Find returns.
  object_ = &object.get_ref<const Json::object_t&>();
}

const Json* Members::Find(std::string_view key) {
  // Viewed as the underlying vector, because ordered_map's own operator[] looks up a key and not a
  // position.
  const Json::object_t::Container& o = *object_;
  const size_t n = o.size();
  for (size_t k = 0; k < n; ++k) {
    // When x, y and z are read in file order, each is found at the first comparison. The remainder
    // wraps the search, so members in another order are still found, and an empty object never
    // reaches the division.
    const size_t i = (cursor_ + k) % n;
    if (o[i].first == key) {
      cursor_ = i + 1;
      return &o[i].second;
    }
  }
  // Runs only after no exact name matched in the whole object, so an exact member wins even if a
  // variant in other case stands before it. The cursor stays where it was.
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

void Emit(Emitter& e, float v) { e.Float(v); }
void Emit(Emitter& e, int v) { e.Int(v); }
void Emit(Emitter& e, bool v) { e.Bool(v); }
void Emit(Emitter& e, const std::string& v) { e.String(v); }

void Emit(Emitter& e, const engine::Vector3& v) {
  e.BeginObject();
  e.Key("x");
  e.Float(v.x);
  e.Key("y");
  e.Float(v.y);
  e.Key("z");
  e.Float(v.z);
  e.EndObject();
}

void Emit(Emitter& e, const engine::Quaternion& q) {
  e.BeginObject();
  e.Key("x");
  e.Float(q.x);
  e.Key("y");
  e.Float(q.y);
  e.Key("z");
  e.Float(q.z);
  e.Key("w");
  e.Float(q.w);
  e.Key("eulerAngles");
  // Derived from the components just written. The reader compares these angles with its own to
  // tell whether they were changed.
  Emit(e, q.eulerAngles());
  e.EndObject();
}

void Emit(Emitter& e, const engine::Color& c) {
  e.BeginObject();
  e.Key("r");
  e.Float(c.r);
  e.Key("g");
  e.Float(c.g);
  e.Key("b");
  e.Float(c.b);
  e.Key("a");
  e.Float(c.a);
  e.EndObject();
}

void Emit(Emitter& e, const engine::Guid& g) { e.String(g.ToString()); }

// Capital names, unlike those of a vector; the reader of Point accepts no other spelling.
void Emit(Emitter& e, const Point& p) {
  e.BeginObject();
  e.Key("X");
  e.Float(p.X);
  e.Key("Y");
  e.Float(p.Y);
  e.Key("Z");
  e.Float(p.Z);
  e.EndObject();
}

void Emit(Emitter& e, const engine::JointDrive& d) {
  e.BeginObject();
  e.Key("mode");
  // A constant in the text; the reader of JointDrive does not look at this member.
  e.Int(0);
  e.Key("positionSpring");
  e.Float(d.positionSpring);
  e.Key("positionDamper");
  e.Float(d.positionDamper);
  e.Key("maximumForce");
  e.Float(d.maximumForce);
  e.EndObject();
}

void Emit(Emitter& e, const engine::SoftJointLimit& l) {
  e.BeginObject();
  e.Key("limit");
  e.Float(l.limit);
  e.Key("bounciness");
  e.Float(l.bounciness);
  e.EndObject();
}

// Written as {} whatever it holds, so reading that back gives zero for both spring and damper.
void Emit(Emitter& e, const SoftJointLimitSpring&) {
  e.BeginObject();
  e.EndObject();
}

// Enumerations are stored by number, so renumbering the enumerators would change the meaning of
// existing saves.
void Emit(Emitter& e, ItemKind k) { e.Int(int(k)); }
void Emit(Emitter& e, Side s) { e.Int(int(s)); }
void Emit(Emitter& e, engine::ConfigurableJointMotion m) { e.Int(int(m)); }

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
    // Accepts 3.0 and refuses 3.5. The upper test is >= because the largest int rounds up to
    // 2147483648 as a float, which no longer fits; the lowest int is exact.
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
  // Null is accepted as empty text, while other types that are not strings fail.
  if (j.is_null()) {
    v.clear();
    return;
  }
  if (!j.is_string()) Fail("expected a string", j);
  v = j.get_ref<const std::string&>();
}

// Each component that is absent keeps the value v came in with.
void FromJson(const Json& j, engine::Vector3& v) {
  Members m(j);
  Read(m, "x", v.x);
  Read(m, "y", v.y);
  Read(m, "z", v.z);
}

void FromJson(const Json& j, engine::Quaternion& q) {
  Members m(j);
  // Works on a copy, so q changes only once every member has been read without an error.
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
      // Extends the path, so a bad x inside the angles is reported as "eulerAngles.x".
      throw err.Within("eulerAngles");
    }
    // The angles set the rotation; when they are exactly those of the components (a file written
    // by the game), the components are kept as written so that a save reads back bit for bit.
    const engine::Vector3 own = read.eulerAngles();
    // Exact comparison works because floats are written so that they read back unchanged. If only
    // the angles were edited in the file, they differ from those of the components and win.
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
  // Null and empty text both mean no identifier and give Guid::Empty(); any other text must parse.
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
  // Quotes at most 40 characters, to keep the message short when the text is long.
  if (!engine::Guid::TryParse(text, g)) throw ReadError("\"" + text.substr(0, 40) + "\" is not an identifier");
}

void FromJson(const Json& j, Point& p) {
  RequireObject(j);
  // Starts from zero and not from p, so an axis missing in the text becomes 0.
  float xyz[3] = {0.f, 0.f, 0.f};
  for (const auto& [key, value] : j.get_ref<const Json::object_t&>()) {
    // Matches capitals exactly, without the fallback of Members that ignores case. Other members
    // are passed over, and the size test guards key[0].
    if (key.size() != 1 || key[0] < 'X' || key[0] > 'Z') continue;
    float f = 0.f;
    try {
      FromJson(value, f);
    } catch (const ReadError& err) {
      throw err.Within(key);
    }
    // A 32-bit integer, halves to the even one, kept as a float.
    const double whole = std::nearbyint(double(f));
    // Compared as doubles, because 2147483647 has no exact float.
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
  // A missing member sets zero here instead of keeping the earlier value, which is what lets {}
  // reset both fields.
  s.spring = FloatMember(j, "spring", 0.f);
  s.damper = FloatMember(j, "damper", 0.f);
}

namespace {
int EnumValue(const Json& j, int count, const char* what) {
  int v = 0;
  FromJson(j, v);
  // Valid numbers run from 0 to count - 1, so with a count of 3 the value 2 passes and 3 fails.
  // The check comes before the cast, so no enumeration receives a number outside its range.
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
  // Cleared first because the list reader appends to what is already there.
  table.clear();
  if (j.is_null()) return;
  // The explicit template argument selects the general list reader. A plain call would choose this
  // same overload again and never end.
  FromJson<std::vector<std::vector<float>>>(j, table);
  // The first line and its first step set the expected sizes, with zero used where there is
  // nothing to index. A first line of two steps followed by a line of one step is refused.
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

// The header only declares Write and Read, so each type needs an instantiation in some unit or its
// callers fail to link. The macro is variadic because a type such as SaveDictionary<Point, int>
// contains a comma, which would otherwise split it into two arguments.
#define TINKER_SAVE_JSON_TYPE(...)                                                  \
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
