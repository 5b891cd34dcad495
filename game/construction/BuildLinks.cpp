#include "game/construction/BuildLinks.h"

namespace game {

BuildHud BuildLinks::hud;
std::function<bool()> BuildLinks::injectorExists;
std::function<bool()> BuildLinks::injectorInjected;
std::function<bool()> BuildLinks::snowBattleExists;
std::function<bool()> BuildLinks::snowBattleInjected;
std::function<void(const std::string&, engine::Component*)> BuildLinks::openPopup;
std::function<void(bool)> BuildLinks::tutorialSetMassive;
std::function<void()> BuildLinks::tutorialDelete;

void BuildLinks::Reset() {
  hud = BuildHud{};
  injectorExists = {};
  injectorInjected = {};
  snowBattleExists = {};
  snowBattleInjected = {};
  openPopup = {};
  tutorialSetMassive = {};
  tutorialDelete = {};
}

}  // namespace game
