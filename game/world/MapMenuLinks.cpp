/*
 * Holds one shared callback, empty at start and again after Reset.
 */
#include "game/world/MapMenuLinks.h"

namespace game {

std::function<void()> MapMenuLinks::startDownload;

void MapMenuLinks::Reset() { startDownload = {}; }

}  // namespace game
