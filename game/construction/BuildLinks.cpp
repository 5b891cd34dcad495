#include "game/construction/BuildLinks.h"

namespace game {

BuildHud BuildLinks::hud;
std::function<bool()> BuildLinks::injectorExists;
std::function<bool()> BuildLinks::injectorInjected;
std::function<void(const std::string&, engine::Component*)> BuildLinks::openPopup;
std::function<void(bool)> BuildLinks::tutorialSetMassive;

void BuildLinks::Reset() {
  hud = BuildHud{};
  injectorExists = {};
  injectorInjected = {};
  openPopup = {};
  tutorialSetMassive = {};
}

}  // namespace game
