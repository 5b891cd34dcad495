#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace game {

// The six faces of a block, no face, and the three axes; travels in calls as its name.
enum class Side : int32_t { Up = 0, Bottom, Left, Right, Back, Forward, None, X, Y, Z };

const char* SideName(Side side);
// Case-sensitive; nothing for any other text.
std::optional<Side> SideFromName(const std::string& name);
bool IsFace(Side side);
// The face's unit axis in block space; the zero vector for a side that is not a face.
engine::Vector3 SideAxis(Side side);

}  // namespace game
