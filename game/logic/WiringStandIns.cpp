#include "game/logic/WiringStandIns.h"

#include <algorithm>

#include "game/construction/Bearing.h"

namespace game {

void ControllerStandIn::ConnectBearing(Bearing* bearing) {
  if (!bearing) return;
  if (std::none_of(bearings.begin(), bearings.end(), [bearing](const auto& b) { return b.get() == bearing; }))
    bearings.emplace_back(bearing);
  bearing->IsNeutral = false;
  bearing->SetIndex(static_cast<int>(bearings.size()));
}

void ControllerStandIn::DisconnectBearing(Bearing* bearing) {
  if (!bearing) return;
  std::erase_if(bearings, [bearing](const auto& b) { return !b || b.get() == bearing; });
  bearing->SetIndex(-1);
  bearing->IsNeutral = true;
  for (size_t i = 0; i < bearings.size(); ++i) bearings[i]->SetIndex(static_cast<int>(i) + 1);
}

}  // namespace game
