#include "game/player/PlayerLinks.h"

namespace game {

std::function<void(engine::Camera*)> PlayerLinks::hudSetCamera;
std::function<void()> PlayerLinks::hudFlash;
std::function<int()> PlayerLinks::hudSelectedSlot;
std::function<void(int)> PlayerLinks::hudSlotClicked;
std::function<void()> PlayerLinks::hudUpdateSelection;
std::function<void()> PlayerLinks::hudShowInventory;
std::function<bool()> PlayerLinks::hudMassiveButtonActive;
std::function<void(PlayerController&)> PlayerLinks::hudBind;
std::function<bool()> PlayerLinks::injectorExists;
std::function<bool()> PlayerLinks::tutorialExists;
std::function<void(const std::string&)> PlayerLinks::tutorialAction;
std::function<void()> PlayerLinks::toTitle;
std::function<void()> PlayerLinks::applyFog;
std::function<bool()> PlayerLinks::loadRequested;
std::function<void()> PlayerLinks::roomRespawn;
std::function<void(const engine::Vector3&)> PlayerLinks::roomRespawnAt;
std::function<void(engine::Transform*)> PlayerLinks::setNameTagCamera;
std::function<void(engine::Camera*)> PlayerLinks::registerCamera;
std::function<bool(engine::Quaternion&)> PlayerLinks::vehicleViewRotation;
std::function<bool(const std::string&, PlayerItemInfo&)> PlayerLinks::getToolItem;
std::function<bool(const std::string&, PlayerItemInfo&)> PlayerLinks::getCustomisationItem;
std::function<bool(const std::string&, PlayerItemInfo&)> PlayerLinks::getInventoryItem;
std::function<void(const std::string&, std::function<void(bool)>)> PlayerLinks::loadPrefab;

engine::Event<>& PlayerLinks::skinChanged() {
  static engine::Event<> e;
  return e;
}

void PlayerLinks::Reset() {
  hudSetCamera = nullptr;
  hudFlash = nullptr;
  hudSelectedSlot = nullptr;
  hudSlotClicked = nullptr;
  hudUpdateSelection = nullptr;
  hudShowInventory = nullptr;
  hudMassiveButtonActive = nullptr;
  hudBind = nullptr;
  injectorExists = nullptr;
  tutorialExists = nullptr;
  tutorialAction = nullptr;
  toTitle = nullptr;
  applyFog = nullptr;
  loadRequested = nullptr;
  roomRespawn = nullptr;
  roomRespawnAt = nullptr;
  setNameTagCamera = nullptr;
  registerCamera = nullptr;
  vehicleViewRotation = nullptr;
  getToolItem = nullptr;
  getCustomisationItem = nullptr;
  getInventoryItem = nullptr;
  loadPrefab = nullptr;
  skinChanged().Clear();
}

}  // namespace game
