/*
 * Supplies the working functions behind the replaceable links and installs them at start-up and
 * again on Reset. The service and the injector are looked up inside each call, not when the link
 * is set.
 */
#include "game/player/FirstPersonLinks.h"

#include "game/persistence/LevelSaveService.h"
#include "game/shell/DependencyInjector.h"

namespace game {

namespace {

bool SaveWorld(std::string& error) {
  switch (LevelSaveService::Instance().SaveGame()) {
    case LevelSaveService::SaveOutcome::Saved:
      return true;
    // Not yet saved, so it reports false like a failure; the text in error is what tells the two
    // apart.
    case LevelSaveService::SaveOutcome::AwaitingConfirmation:
      error = "waiting for your answer";
      return false;
    case LevelSaveService::SaveOutcome::Failed:
      break;
  }
  error = "see the message";
  return false;
}

std::string WorldName() { return LevelSaveService::Instance().saveName; }

void RecordPlayer(engine::Transform* t) { LevelSaveService::Instance().playerTransform = t; }

bool RespawnPlayer() {
  DependencyInjector* injector = DependencyInjector::Instance.get();
  if (!injector) return false;
  injector->RespawnPlayer();
  return true;
}

}  // namespace

// A new link needs its default both here and in Reset, or a test's replacement would survive the
// reset.
std::function<bool(std::string&)> FirstPersonLinks::saveGame = SaveWorld;
std::function<std::string()> FirstPersonLinks::saveName = WorldName;
std::function<void(engine::Transform*)> FirstPersonLinks::setPlayerTransform = RecordPlayer;
std::function<bool()> FirstPersonLinks::respawnPlayer = RespawnPlayer;

void FirstPersonLinks::Reset() {
  saveGame = SaveWorld;
  saveName = WorldName;
  setPlayerTransform = RecordPlayer;
  respawnPlayer = RespawnPlayer;
}

}  // namespace game
