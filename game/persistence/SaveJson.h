#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class JsonStyle { Compact, Indented };

// Bounds on a text from a file or a peer, checked before and while it is parsed.
struct SaveJsonLimits {
  static constexpr size_t kMaxTextBytes = size_t(64) << 20;
  static constexpr int kMaxDepth = 64;
};

// The one JSON form of every save text: members in declared order, floats in their shortest exact
// text ("3.0", "0.1", "1E-05"), two-space indentation or none. Reading matches a member by its exact
// name, then ignoring case, skips unknown members at any depth, keeps a field's initial value when
// its member is missing and reads a null list as empty. Types with a form: the records of
// SaveRecords.h, float, int, bool, std::string, engine::Vector3, engine::Quaternion, engine::Color,
// engine::Guid, Point, engine::JointDrive, engine::SoftJointLimit, SoftJointLimitSpring, FloatTable3
// and SaveDictionary of (std::string or Point) to (int, float or std::string), also optional.
class SaveJson {
 public:
  template <class T>
  static std::string Write(const T& value, JsonStyle style = JsonStyle::Compact);
  // Nothing, with the reason in `error`, for text that is not JSON, is too large or too deep, or
  // holds a value of the wrong type for its field (NaN and infinities included).
  template <class T>
  static std::optional<T> Read(std::string_view text, std::string* error = nullptr);
};

// The shortest text that reads back to the same float (at most nine significant digits); whole
// numbers end in ".0" and values below 1E-04 or from 1E+15 up use the exponent form ("1E-05").
// Infinities are written as the largest finite float of their sign and NaN as 0.0: JSON has no
// text for them, and the nearest finite value keeps a file readable.
std::string FormatSaveFloat(float value);

}  // namespace game
