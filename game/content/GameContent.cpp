#include "game/content/GameContent.h"

#include "game/content/ConstructionContent.h"
#include "game/content/ItemsContent.h"
#include "game/content/PersistenceContent.h"
#include "game/content/ServicesContent.h"
#include "game/player/PlayerBuilder.h"

namespace game {

void RegisterGameContent() {
  ItemsContent::Register();
  RegisterConstructionContent();
  RegisterPlayerContent();
  RegisterPersistenceContent();
  RegisterServicesContent();
}

}  // namespace game
