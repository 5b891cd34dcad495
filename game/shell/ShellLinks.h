#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game {

// Seams of the shell's calls into the tutorial, debug lines, preferences and the language table:
// each makes the real call unless a test replaces it.
struct ShellLinks {
  // Replaces Tutorial.Action (tests); unset, the running tutorial is told.
  static std::function<void(const std::string&)> tutorialAction;
  // Debug lines for one frame; the engine's own when unset.
  static std::function<void(const engine::Vector3&, const engine::Vector3&, const engine::Color&)> drawLine;
  // Replaces the language tables (tests); unset, the engine's tables answer.
  static std::function<std::string(const std::string&)> localize;

  // The text of a key in the current language; a key the tables lack reads as it stands (the
  // shell's own keys in English).
  static std::string Localize(const std::string& key);
  static void TutorialAction(const std::string& text);
  // PlayerController.isntMobile: desktop input is in use.
  static bool IsntMobile();

  // Player preferences: the engine's store.
  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int fallback = 0);
  static bool HasKey(const std::string& key);

  // Drops every link (tests).
  static void Reset();
};

}  // namespace game
