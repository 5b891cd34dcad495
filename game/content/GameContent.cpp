#include "game/content/GameContent.h"

#include "game/content/ConstructionContent.h"

namespace game {

void RegisterGameContent() { RegisterConstructionContent(); }

}  // namespace game
