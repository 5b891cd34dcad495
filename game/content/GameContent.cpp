#include "game/content/GameContent.h"

#include "game/content/ItemsContent.h"

namespace game {

void RegisterGameContent() { ItemsContent::Register(); }

}  // namespace game
