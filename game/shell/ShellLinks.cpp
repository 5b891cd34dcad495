/*
 * Passes the shell's requests on to the tutorial, language tables, input mode and preferences.
 * Localize and TutorialAction try a replaceable function first and use the real service when it is
 * empty. Those functions are static, so a replacement serves every caller until it is changed or
 * Reset clears it.
 */
#include "game/shell/ShellLinks.h"

#include "engine/platform/Localization.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/player/PlayerController.h"
#include "game/services/Tutorial.h"

namespace game {

std::function<void(const std::string&)> ShellLinks::tutorialAction;
std::function<void(const engine::Vector3&, const engine::Vector3&, const engine::Color&)> ShellLinks::drawLine;
std::function<std::string(const std::string&)> ShellLinks::localize;

std::string ShellLinks::Localize(const std::string& key) {
  // A replacement has the last word: even an empty answer is returned without asking the tables.
  if (localize) return localize(key);
  std::string text;
  if (engine::Localization::TryGet(key, text)) return text;
  static const std::map<std::string, std::string> kEnglish = {
      {"Menu.Warning", "Warning"}, {"Menu.Tutorial.Header", "Tutorial"}, {"Menu.Tutorial.Yes", "Yes"}};
  // "Menu.Warning" falls back to "Warning", while an unlisted key comes back unchanged, so a
  // missing text shows as its key.
  auto it = kEnglish.find(key);
  return it == kEnglish.end() ? key : it->second;
}

void ShellLinks::TutorialAction(const std::string& text) {
  if (tutorialAction) return tutorialAction(text);
  if (Tutorial* tutorial = Tutorial::Instance.get()) tutorial->Action(text);
}

bool ShellLinks::IsntMobile() { return PlayerController::isntMobile(); }

// The main menu reads "TutorialSkip" and the loading screen "LastHint" from the same store in a
// later run, so they go to the real preferences.
void ShellLinks::SetInt(const std::string& key, int value) { engine::PlayerPrefs::SetInt(key, value); }

int ShellLinks::GetInt(const std::string& key, int fallback) { return engine::PlayerPrefs::GetInt(key, fallback); }

bool ShellLinks::HasKey(const std::string& key) { return engine::PlayerPrefs::HasKey(key); }

void ShellLinks::Reset() {
  tutorialAction = {};
  drawLine = {};
  localize = {};
}

}  // namespace game
