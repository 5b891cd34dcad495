#include "game/content/GameContent.h"

#include "game/player/PlayerBuilder.h"

namespace game {

void RegisterGameContent() { RegisterPlayerContent(); }

}  // namespace game
