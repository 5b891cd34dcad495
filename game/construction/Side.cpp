/*
 * Converts Side values to and from their names and gives the six faces their unit axes, with a
 * zero vector for the rest.
 */
#include "game/construction/Side.h"

#include <array>

namespace game {

namespace {
// Listed in enumerator order, since both lookups use the position as the Side's value.
constexpr std::array<const char*, 10> kNames = {"Up",      "Bottom", "Left", "Right", "Back",
                                                "Forward", "None",   "X",    "Y",     "Z"};
}

const char* SideName(Side side) {
  // A negative value wraps to a huge size_t and so also yields "None".
  const auto i = static_cast<size_t>(side);
  return i < kNames.size() ? kNames[i] : "None";
}

std::optional<Side> SideFromName(const std::string& name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<Side>(i);
  return std::nullopt;
}

bool IsFace(Side side) { return static_cast<int>(side) >= 0 && static_cast<int>(side) <= 5; }

engine::Vector3 SideAxis(Side side) {
  switch (side) {
    case Side::Up:
      return {0, 1, 0};
    case Side::Bottom:
      return {0, -1, 0};
    case Side::Left:
      return {-1, 0, 0};
    case Side::Right:
      return {1, 0, 0};
    case Side::Back:
      return {0, 0, -1};
    case Side::Forward:
      return {0, 0, 1};
    default:
      return engine::Vector3::zero;
  }
}

}  // namespace game
