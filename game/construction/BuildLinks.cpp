/*
 * Defines the replaceable calls from building code to the bootstrap and the setup popups, with the
 * same defaults at start-up and after Reset.
 */
#include "game/construction/BuildLinks.h"

#include "game/shell/DependencyInjector.h"
#include "game/shell/InterfaceManager.h"

namespace game {

namespace {
bool HasBootstrap() { return static_cast<bool>(DependencyInjector::Instance); }
// Looked up on each call, so the answer is false while no injector exists.
bool BootstrapInjected() {
  DependencyInjector* d = DependencyInjector::Instance.get();
  return d && d->injected;
}
}  // namespace

BuildHud BuildLinks::hud;
std::function<bool()> BuildLinks::injectorExists = HasBootstrap;
std::function<bool()> BuildLinks::injectorInjected = BootstrapInjected;
std::function<void(const std::string&, engine::Component*)> BuildLinks::openPopup = InterfaceManager::OpenSetupPopup;
std::function<void(bool)> BuildLinks::tutorialSetMassive;

void BuildLinks::Reset() {
  hud = BuildHud{};
  injectorExists = HasBootstrap;
  injectorInjected = BootstrapInjected;
  openPopup = InterfaceManager::OpenSetupPopup;
  // Empty means not replaced; callers must test it, since calling an empty std::function throws.
  tutorialSetMassive = {};
}

}  // namespace game
