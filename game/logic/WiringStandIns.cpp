#include "game/logic/WiringStandIns.h"

#include <algorithm>

#include "game/construction/Bearing.h"

namespace game {}  // namespace game
