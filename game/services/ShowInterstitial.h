#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// A button's interstitial for a placement set in the scene.
class ShowInterstitial : public engine::Behaviour {
  TINKER_COMPONENT(ShowInterstitial)
 public:
  // Empty reads as "unknown".
  void ShowInterstitialMethod(const std::string& placement);
};

}  // namespace game
