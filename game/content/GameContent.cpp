#include "game/content/GameContent.h"

namespace game {

void RegisterGameContent() {}

}  // namespace game
