/*
 * Stores a part's colour and paints it into the listed material slots. SetColor records the value
 * through SetColorValue, writes the slots and can send the colour to the other players;
 * RPCSetColor takes the same path with sync off, so a received colour is not sent on again.
 */
#include "game/construction/Colorful.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkView.h"
#include "engine/render/MeshRenderer.h"
#include "game/construction/ConstructionNet.h"

namespace game {

using engine::Color;

namespace {
// The renderer's own copy of a slot, so painting one part never tints another.
std::shared_ptr<engine::Material> OwnSlot(engine::RenderComponent* r, int index) {
  if (!r || index < 0 || index >= static_cast<int>(r->sharedMaterials().size())) return nullptr;
  auto own = r->materials();
  return own[static_cast<size_t>(index)];
}
}  // namespace

Color Colorful::ReferenceColor() const {
  if (colorfulRenderers.empty()) return Color(0, 0, 0, 0);
  auto slot = OwnSlot(colorfulRenderers[0].renderer.get(), colorfulRenderers[0].materialIndex);
  return slot ? slot->color() : Color(0, 0, 0, 0);
}

void Colorful::SetColorValue(const Color& c) {
  // Transparent black marks an unset base colour. It is read before SetColor repaints the slots,
  // or the new paint would be taken for the template's colour.
  if (baseColor == Color(0, 0, 0, 0)) baseColor = ReferenceColor();
  color_ = c;
}

void Colorful::SetColor(const Color& c, bool sync) {
  SetColorValue(c);
  for (auto& entry : colorfulRenderers)
    if (auto slot = OwnSlot(entry.renderer.get(), entry.materialIndex)) slot->SetColor(color_);
  auto* view = GetComponent<engine::NetworkView>();
  if (sync && ConstructionNet::InRoom(view))
    view->RPC("RPCSetColor", engine::RpcTarget::OthersBufferedState, color_.r, color_.g, color_.b, color_.a);
}

void Colorful::RPCSetColor(float r, float g, float b, float a) {
  // One channel that is NaN or infinite drops the whole colour before any slot is touched.
  if (!std::isfinite(r) || !std::isfinite(g) || !std::isfinite(b) || !std::isfinite(a)) {
    ConstructionNet::Reject("[Colorful]: ", "dropped a colour that is not finite");
    return;
  }
  SetColor(Color(r, g, b, a), false);
}

void Colorful::Start() { SetColorValue(ReferenceColor()); }

}  // namespace game
