/*
 * Copies the three switches into settings shared by the whole program, so the profile applied last
 * wins.
 */
#include "game/world/PostProcessProfile.h"

#include "engine/render/Light.h"
#include "game/world/RenderPipeline.h"

namespace game {

void PostProcessProfile::Apply() const {
  engine::QualitySettings::bloom = bloom.active;
  engine::QualitySettings::colorCorrection = colorLookup.active;
  RenderPipeline::toneMapping = tonemapping.active;
}

}  // namespace game
