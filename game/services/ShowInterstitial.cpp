/*
 * Passes a placement name on to AdsManager, and does nothing when there is no manager.
 */
#include "game/services/ShowInterstitial.h"

#include "game/services/AdsManager.h"

namespace game {

void ShowInterstitial::ShowInterstitialMethod(const std::string& placement) {
  if (AdsManager::instance) AdsManager::instance->ShowInterstitial(placement.empty() ? "unknown" : placement);
}

}  // namespace game
