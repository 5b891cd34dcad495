#include "game/content/GameContent.h"

#include "game/content/ConstructionContent.h"
#include "game/content/ItemsContent.h"

namespace game {

void RegisterGameContent() {
  ItemsContent::Register();
  RegisterConstructionContent();
}

}  // namespace game
