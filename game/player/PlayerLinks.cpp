/*
 * Connects the player to the HUD, bootstrap and tutorial through replaceable functions, so the
 * player's sources need not include those classes. The links are filled during static
 * initialisation and filled again by `Reset`. Each HUD link looks up the current instance when
 * called, so it may be used before the HUD exists or after it is gone, and then does nothing or
 * returns a neutral value.
 */
#include "game/player/PlayerLinks.h"

#include "engine/core/GameObject.h"
#include "game/items/InventoryPopup.h"
#include "game/items/QuickAccessPanel.h"
#include "game/services/Tutorial.h"
#include "game/shell/DependencyInjector.h"
#include "game/shell/InterfaceManager.h"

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

namespace {

// The HUD and the bootstrap are built: these links call them directly.
void CallHudAndBootstrap() {
  using H = InterfaceManager;
  PlayerLinks::hudSetCamera = [](engine::Camera* camera) {
    if (H* hud = H::Instance.get()) hud->SetCamera(camera);
  };
  PlayerLinks::hudFlash = [] {
    if (H* hud = H::Instance.get()) hud->Flash();
  };
  PlayerLinks::hudSelectedSlot = [] {
    H* hud = H::Instance.get();
    // Without a HUD or its bar, slot 0 counts as selected, so scrolling starts from there.
    return hud && hud->QuickAccessPanel ? hud->QuickAccessPanel->SelectedIndex : 0;
  };
  PlayerLinks::hudSlotClicked = [](int slot) {
    if (H* hud = H::Instance.get(); hud && hud->QuickAccessPanel) hud->QuickAccessPanel->OnButtonClicked(slot);
  };
  PlayerLinks::hudUpdateSelection = [] {
    if (H* hud = H::Instance.get(); hud && hud->QuickAccessPanel) hud->QuickAccessPanel->UpdateSelection(nullptr);
  };
  PlayerLinks::hudShowInventory = [] {
    if (H* hud = H::Instance.get(); hud && hud->InventoryPopup) hud->InventoryPopup->ShowPopup();
  };
  PlayerLinks::hudMassiveButtonActive = [] {
    H* hud = H::Instance.get();
    // `activeInHierarchy` also needs the button's parents to be active, so a button inside a
    // hidden panel counts as not shown.
    return hud && hud->massiveButton && hud->massiveButton->gameObject()->activeInHierarchy();
  };
  PlayerLinks::hudBind = [](PlayerController& player) {
    if (H* hud = H::Instance.get()) hud->BindPlayer(player);
  };
  PlayerLinks::injectorExists = [] { return static_cast<bool>(DependencyInjector::Instance); };
}

// The comma expression runs the function for its effect and yields true. It must stay below the
// `std::function` definitions: statics in one source are initialised from top to bottom, and an
// earlier run would assign to functions not yet constructed.
[[maybe_unused]] const bool linked = (CallHudAndBootstrap(), true);

}  // namespace

bool PlayerLinks::TutorialExists() { return static_cast<bool>(Tutorial::Instance); }

void PlayerLinks::TutorialAction(const std::string& text) {
  if (Tutorial* tutorial = Tutorial::Instance.get()) tutorial->Action(text);
}

engine::Event<>& PlayerLinks::skinChanged() {
  // Built on first use, so subscribing does not depend on the order in which sources initialise
  // their statics.
  static engine::Event<> e;
  return e;
}

void PlayerLinks::Reset() {
  CallHudAndBootstrap();
  // Drops all subscribers, so a listener that lives on has to subscribe again to hear of a skin
  // change.
  skinChanged().Clear();
}

}  // namespace game
