#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

namespace engine {

void Renderer::RenderScene(FrameRecord& /*rec*/) {}

}  // namespace engine
