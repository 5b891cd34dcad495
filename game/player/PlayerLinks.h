#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

class PlayerController;

// What the player needs of a held item's catalogue entry.
struct PlayerItemInfo {
  std::string id;
  bool isTool = false;
  // Sibling index of the entry's tool model under the player's `tools`; -1 without one.
  int toolIndex = -1;
  std::string prefabPath;
  bool available = true;
};

// The player's calls into the HUD and the bootstrap, which call them directly unless a test replaces them.
struct PlayerLinks {
  // InterfaceManager: SetCamera, the flash window, the quick-access bar and inventory popup, and
  // whether its mass-build button is shown. The touch buttons bind through hudBind. These and
  // injectorExists call the HUD and the bootstrap unless a test replaces them; Reset puts that back.
  static std::function<void(engine::Camera*)> hudSetCamera;
  static std::function<void()> hudFlash;
  static std::function<int()> hudSelectedSlot;
  static std::function<void(int)> hudSlotClicked;
  static std::function<void()> hudUpdateSelection;
  static std::function<void()> hudShowInventory;
  static std::function<bool()> hudMassiveButtonActive;
  static std::function<void(PlayerController&)> hudBind;
  // DependencyInjector.Instance exists.
  static std::function<bool()> injectorExists;

  // Customisation.OnSkinChanged: raised by the shop when the player puts on a hat or skin.
  static engine::Event<>& skinChanged();

  // A tutorial runs; the player's moves are reported to it.
  static bool TutorialExists();
  static void TutorialAction(const std::string& text);
  // Drops every link (tests), except the HUD's and the bootstrap's, which call their owners again.
  static void Reset();
};

}  // namespace game
