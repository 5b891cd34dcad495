#pragma once

namespace game {

// Links the player and the items to the world save service.
void RegisterPersistenceContent();

}  // namespace game
