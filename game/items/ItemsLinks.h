#pragma once

#include <functional>
#include <string>
#include <vector>

namespace game {

class InventoryItem;
class QuickAccessSlots;

// Seams of the items' calls into the HUD's quick-access model, the tutorial's item list and the
// preference store: each makes the real call unless a test replaces it.
struct ItemsLinks {
  // The scene's quick-access model: the HUD popup's (the save service's copy is the same slots).
  // Calls the HUD unless a test replaces it; Reset puts that back.
  static std::function<QuickAccessSlots*()> sceneQuickAccess;
  // Replaces Tutorial.items, the ids a tutorial step offers (tests); unset, the running tutorial's.
  static std::function<std::vector<std::string>()> tutorialItems;
  // Commits the preferences; the engine's store unless a test replaces it.
  static std::function<bool()> savePreferences;

  static bool SavePreferences();
  static std::vector<std::string> TutorialItems();
  // Drops every link (tests).
  static void Reset();
};

}  // namespace game
