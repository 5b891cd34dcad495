/*
 * Holds the starting values of the shared pipeline settings; Reset repeats them, so the two lists
 * must stay equal.
 */
#include "game/world/RenderPipeline.h"

namespace game {

AmbientMode RenderPipeline::ambientMode = AmbientMode::Skybox;
float RenderPipeline::reflectionIntensity = 1.f;
float RenderPipeline::renderScale = 1.f;
bool RenderPipeline::toneMapping = false;

void RenderPipeline::Reset() {
  ambientMode = AmbientMode::Skybox;
  reflectionIntensity = 1.f;
  renderScale = 1.f;
  toneMapping = false;
}

}  // namespace game
