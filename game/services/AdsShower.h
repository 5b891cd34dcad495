#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace game {

class Fade;

// An interstitial every few minutes of offline play, after a 3-2-1 countdown on screen. Never in
// a room and never in the tutorial.
class AdsShower : public engine::Behaviour {
  TINKER_COMPONENT(AdsShower)
 public:
  float _delay = 300.f;
  float _error = 30.f;
  engine::Ref<engine::Text> notificationText;
  engine::Ref<Fade> notificationFade;

  // Adverts shown by this component (diagnostics, tests).
  int shown = 0;

  void Start() override;

 private:
  engine::Routine AdsRoutine();
};

}  // namespace game
