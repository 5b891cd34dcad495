/*
 * Gathers the registration of the game's content modules behind one call, so that start-up code
 * needs to know none of them. It keeps no state and returns nothing; the modules are simply run
 * one after another.
 */
#include "game/content/GameContent.h"

#include "game/content/BattleContent.h"
#include "game/content/BlueprintContent.h"
#include "game/content/BundleContent.h"
#include "game/content/ConstructionContent.h"
#include "game/content/DestructiveContent.h"
#include "game/content/EnvironmentContent.h"
#include "game/content/FirstPersonContent.h"
#include "game/content/FunctionalContent.h"
#include "game/content/ItemsContent.h"
#include "game/content/LogicContent.h"
#include "game/content/MechanismsContent.h"
#include "game/content/MultiplayerContent.h"
#include "game/content/OnlineMenuContent.h"
#include "game/content/PropulsionContent.h"
#include "game/content/ServicesContent.h"
#include "game/content/ShellScenes.h"
#include "game/content/ToolsContent.h"
#include "game/content/TutorialContent.h"
#include "game/content/VehicleContent.h"
#include "game/content/WiringContent.h"
#include "game/content/WorldContent.h"
#include "game/player/PlayerBuilder.h"

namespace game {

// There is no guard here: a second call runs the whole list again, so each registrar added must
// bear being repeated. Calls run strictly in the order written, and an exception from one would
// leave those after it unregistered.
void RegisterGameContent() {
  ItemsContent::Register();
  RegisterConstructionContent();
  RegisterPlayerContent();
  RegisterMultiplayerContent();
  RegisterOnlineMenuContent();
  ShellScenes::Register();
  FirstPersonContent::Register();
  RegisterWorldContent();
  RegisterServicesContent();
  RegisterMechanismsContent();
  EnvironmentContent::Register();
  RegisterToolsContent();
  RegisterLogicContent();
  RegisterPropulsionContent();
  RegisterBundleContent();
  RegisterDestructiveContent();
  BlueprintContent::Register();
  RegisterWiringContent();
  RegisterFunctionalContent();
  VehicleContent::Register();
  RegisterBattleContent();
}

}  // namespace game
