/*
 * Start saves the emission rate of each particle system found and then switches the beam off;
 * Enable writes the saved rates back and Disable sets them to zero.
 */
#include "game/tools/VFX_magneticgun_script.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace game {

using namespace engine;

void VFX_magneticgun_script::Start() {
  emissions.clear();
  rates.clear();
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(false)) {
    emissions.emplace_back(ps);
    rates.push_back(ps->emission.rateOverTime);
  }
  // Comes after the loop, since it overwrites the rates being saved.
  Disable();
}

void VFX_magneticgun_script::Enable() {
  isActive = true;
  // The two lists are matched by index, so they must be filled together.
  for (size_t i = 0; i < emissions.size() && i < rates.size(); ++i)
    if (ParticleSystem* ps = emissions[i].get()) ps->emission.rateOverTime = rates[i];
}

void VFX_magneticgun_script::Disable() {
  isActive = false;
  for (auto& ref : emissions)
    if (ParticleSystem* ps = ref.get()) ps->emission.rateOverTime = 0.f;
}

}  // namespace game
