#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

// The wire tag of each value kind; the numbers are part of the protocol.
enum class NetType : uint8_t {
  Null = 0,
  Bool = 1,
  Int = 2,
  Float = 3,
  Double = 4,
  String = 5,
  Vector3 = 6,
  Quaternion = 7,
  Color = 8,
  ByteArray = 9,
  IntArray = 10,
  FloatArray = 11,
  StringArray = 12,
  Vector3Array = 13,
  QuaternionArray = 14,
  List = 15,
};

const char* NetTypeName(NetType type);

struct NetValue;
using NetList = std::vector<NetValue>;

// One argument of a remote call or one item of a stream: a tagged value.
struct NetValue {
  using Storage = std::variant<std::monostate, bool, int32_t, float, double, std::string, Vector3, Quaternion, Color,
                               std::vector<uint8_t>, std::vector<int32_t>, std::vector<float>, std::vector<std::string>,
                               std::vector<Vector3>, std::vector<Quaternion>, NetList>;

  NetValue() = default;
  NetValue(std::nullptr_t) {}
  NetValue(bool v) : data(v) {}
  NetValue(int32_t v) : data(v) {}
  NetValue(float v) : data(v) {}
  NetValue(double v) : data(v) {}
  NetValue(std::string v) : data(std::move(v)) {}
  NetValue(const char* v) : data(std::string(v)) {}
  NetValue(const Vector3& v) : data(v) {}
  NetValue(const Quaternion& v) : data(v) {}
  NetValue(const Color& v) : data(v) {}
  NetValue(std::vector<uint8_t> v) : data(std::move(v)) {}
  NetValue(std::vector<int32_t> v) : data(std::move(v)) {}
  NetValue(std::vector<float> v) : data(std::move(v)) {}
  NetValue(std::vector<std::string> v) : data(std::move(v)) {}
  NetValue(std::vector<Vector3> v) : data(std::move(v)) {}
  NetValue(std::vector<Quaternion> v) : data(std::move(v)) {}
  NetValue(NetList v) : data(std::move(v)) {}

  NetType type() const { return static_cast<NetType>(data.index()); }
  bool isNull() const { return type() == NetType::Null; }

  template <class T>
  bool Is() const {
    return std::holds_alternative<T>(data);
  }
  // Null when the value holds another kind.
  template <class T>
  const T* As() const {
    return std::get_if<T>(&data);
  }

  Storage data;
};

bool operator==(const NetValue& a, const NetValue& b);
inline bool operator!=(const NetValue& a, const NetValue& b) { return !(a == b); }
// Readable form for logs and test failures, e.g. "int 5" or "list[2]".
std::string Describe(const NetValue& v);

// Maps a C++ argument type to its wire kind, so receivers can be matched by signature.
template <class T>
struct NetTypeOf;
#define TINKER_NET_TYPE_OF(T, tag)                 \
  template <>                                      \
  struct NetTypeOf<T> {                            \
    static constexpr NetType value = NetType::tag; \
  };
TINKER_NET_TYPE_OF(bool, Bool)
TINKER_NET_TYPE_OF(int32_t, Int)
TINKER_NET_TYPE_OF(float, Float)
TINKER_NET_TYPE_OF(double, Double)
TINKER_NET_TYPE_OF(std::string, String)
TINKER_NET_TYPE_OF(Vector3, Vector3)
TINKER_NET_TYPE_OF(Quaternion, Quaternion)
TINKER_NET_TYPE_OF(Color, Color)
TINKER_NET_TYPE_OF(std::vector<uint8_t>, ByteArray)
TINKER_NET_TYPE_OF(std::vector<int32_t>, IntArray)
TINKER_NET_TYPE_OF(std::vector<float>, FloatArray)
TINKER_NET_TYPE_OF(std::vector<std::string>, StringArray)
TINKER_NET_TYPE_OF(std::vector<Vector3>, Vector3Array)
TINKER_NET_TYPE_OF(std::vector<Quaternion>, QuaternionArray)
TINKER_NET_TYPE_OF(NetList, List)
#undef TINKER_NET_TYPE_OF

}  // namespace engine
