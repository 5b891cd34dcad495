#pragma once

#include <functional>
#include <string>
#include <vector>

namespace game {

class InventoryItem;
class QuickAccessSlots;

// The items' calls into the scene's quick-access model, and seams of their calls into the tutorial's
// item list and the preference store, each making the real call unless a test replaces it.
struct ItemsLinks {
  // Replaces Tutorial.items, the ids a tutorial step offers (tests); unset, the running tutorial's.
  static std::function<std::vector<std::string>()> tutorialItems;
  // Commits the preferences; the engine's store unless a test replaces it.
  static std::function<bool()> savePreferences;

  // The scene's quick-access model: the HUD popup's, else any inventory popup's, else the one the
  // world save service carries (the same slots once the HUD has taken them).
  static QuickAccessSlots* SceneQuickAccess();
  static bool SavePreferences();
  static std::vector<std::string> TutorialItems();
  // Drops every link (tests).
  static void Reset();
};

}  // namespace game
