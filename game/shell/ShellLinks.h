#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game {

namespace Brassmoth::Interface {
class PaletteColor;
}

// The shell's calls into parts of the game (and engine services) that arrive later: the
// tutorial, the HUD's pause, the local player, the paint tool, preferences and the language
// table. Each is empty until its owner registers, and an empty link is skipped, the way a
// call to an absent object is.
struct ShellLinks {
  // Tutorial.Action when a tutorial runs.
  static std::function<void(const std::string&)> tutorialAction;
  // PlayerController.Instance exists, and its isntMobile.
  static std::function<bool()> localPlayerExists;
  static std::function<bool()> isntMobile;
  // InterfaceManager: exists, its `pause`, SetPause, CallPalette for a swatch, the paint tool's
  // swatch choice and the rainbow swatch panel's close.
  static std::function<bool()> hudExists;
  static std::function<bool()> hudPaused;
  static std::function<void(bool)> hudSetPause;
  static std::function<void(Brassmoth::Interface::PaletteColor* swatch)> callPalette;
  static std::function<void(Brassmoth::Interface::PaletteColor* swatch)> paintToolTakeSwatch;
  static std::function<void()> closeRainbowToolFade;
  // The local player's look camera (PlayerLook camera), when there is one.
  static std::function<engine::Transform*()> playerCamera;
  // MainMenu.Instance opens its main menu panel.
  static std::function<void()> openMainMenu;
  // Debug lines for one frame; the engine's own when unset.
  static std::function<void(const engine::Vector3&, const engine::Vector3&, const engine::Color&)> drawLine;
  // Replaces the language tables (tests); unset, the engine's tables answer.
  static std::function<std::string(const std::string&)> localize;

  // The text of a key in the current language; a key the tables lack reads as it stands (the
  // shell's own keys in English).
  static std::string Localize(const std::string& key);
  static void TutorialAction(const std::string& text) {
    if (tutorialAction) tutorialAction(text);
  }
  static bool HasLocalPlayer() { return localPlayerExists && localPlayerExists(); }
  static bool IsntMobile() { return isntMobile ? isntMobile() : true; }

  // Player preferences: the engine's store.
  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int fallback = 0);
  static bool HasKey(const std::string& key);

  // Drops every link (tests).
  static void Reset();
};

}  // namespace game
