#include "game/content/GameContent.h"

#include "game/content/ConstructionContent.h"
#include "game/content/FirstPersonContent.h"
#include "game/content/ItemsContent.h"
#include "game/player/PlayerBuilder.h"

namespace game {

void RegisterGameContent() {
  ItemsContent::Register();
  RegisterConstructionContent();
  RegisterPlayerContent();
  FirstPersonContent::Register();
}

}  // namespace game
