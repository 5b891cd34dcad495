/*
 * Names, compares and prints tagged values. Comparison and printing visit whichever alternative
 * the variant holds, while the tag comes straight from the variant index, so the enum and the
 * Storage list must keep the same order.
 */
#include "engine/net/NetValue.h"

#include "engine/core/Log.h"

namespace engine {

const char* NetTypeName(NetType type) {
  switch (type) {
    case NetType::Null:
      return "null";
    case NetType::Bool:
      return "bool";
    case NetType::Int:
      return "int";
    case NetType::Float:
      return "float";
    case NetType::Double:
      return "double";
    case NetType::String:
      return "string";
    case NetType::Vector3:
      return "Vector3";
    case NetType::Quaternion:
      return "Quaternion";
    case NetType::Color:
      return "Color";
    case NetType::ByteArray:
      return "byte[]";
    case NetType::IntArray:
      return "int[]";
    case NetType::FloatArray:
      return "float[]";
    case NetType::StringArray:
      return "string[]";
    case NetType::Vector3Array:
      return "Vector3[]";
    case NetType::QuaternionArray:
      return "Quaternion[]";
    case NetType::List:
      return "object[]";
  }
  // Reached by a tag outside the enum, such as one cast from a raw byte of 16 or more.
  return "unknown";
}

namespace {
// Exact comparison: a value that crossed the wire must come back bit for bit.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// Compared by component, so q and -q differ although they stand for the same rotation.
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
}  // namespace

// There is no numeric conversion between kinds: an int 1 and a float 1 are unequal.
bool operator==(const NetValue& a, const NetValue& b) {
  if (a.type() != b.type()) return false;
  return std::visit(
      [&](const auto& x) -> bool {
        using T = std::decay_t<decltype(x)>;
        // The tags were found equal above, so b holds a T as well and std::get does not throw.
        const T& y = std::get<T>(b.data);
        if constexpr (std::is_same_v<T, std::monostate>) {
          return true;
        } else if constexpr (std::is_same_v<T, Vector3> || std::is_same_v<T, Quaternion>) {
          return Same(x, y);
        } else if constexpr (std::is_same_v<T, Color>) {
          return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
        } else if constexpr (std::is_same_v<T, std::vector<Vector3>> || std::is_same_v<T, std::vector<Quaternion>>) {
          // The sizes must match before the loop uses positions of x to index y.
          if (x.size() != y.size()) return false;
          for (size_t i = 0; i < x.size(); ++i)
            if (!Same(x[i], y[i])) return false;
          return true;
        } else {
          // For a NetList this comes back to the operator for the items, so nested lists are
          // compared in depth.
          return x == y;
        }
      },
      a.data);
}

std::string Describe(const NetValue& v) {
  return std::visit(
      [&](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return "null";
        } else if constexpr (std::is_same_v<T, bool>) {
          return x ? "true" : "false";
        } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, float> || std::is_same_v<T, double>) {
          // The kind is printed too, so that an int 5 and a float 5 can be told apart in a log.
          return Str(NetTypeName(v.type()), " ", x);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return Str("\"", x, "\"");
        } else if constexpr (std::is_same_v<T, Vector3>) {
          return Str("(", x.x, ", ", x.y, ", ", x.z, ")");
        } else if constexpr (std::is_same_v<T, Quaternion>) {
          return Str("(", x.x, ", ", x.y, ", ", x.z, ", ", x.w, ")");
        } else if constexpr (std::is_same_v<T, Color>) {
          return Str("RGBA(", x.r, ", ", x.g, ", ", x.b, ", ", x.a, ")");
        } else {
          return Str(NetTypeName(v.type()), "[", x.size(), "]");
        }
      },
      v.data);
}

}  // namespace engine
