#include "game/construction/BuildLinks.h"

namespace game {

BuildHud BuildLinks::hud;
std::function<bool()> BuildLinks::injectorExists;
std::function<bool()> BuildLinks::injectorInjected;
std::function<void(const std::string&, engine::Component*)> BuildLinks::openPopup;
std::function<void(bool)> BuildLinks::tutorialSetMassive;
std::function<void(engine::Collider*)> BuildLinks::destroyConnection;
std::function<void(engine::Transform*)> BuildLinks::dropFirstWire;
std::function<void(engine::GameObject*)> BuildLinks::destroyBearing;
std::function<bool(engine::GameObject*)> BuildLinks::bearingIsNeutral;

void BuildLinks::Reset() {
  hud = BuildHud{};
  injectorExists = {};
  injectorInjected = {};
  openPopup = {};
  tutorialSetMassive = {};
  destroyConnection = {};
  dropFirstWire = {};
  destroyBearing = {};
  bearingIsNeutral = {};
}

}  // namespace game
