#include "game/content/BuildContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "game/construction/BuildController.h"
#include "game/construction/ItemKindNames.h"

namespace game {

using namespace engine;

void BuildContent::SetupBuildController(GameObject& go) {
  auto* build = go.AddComponent<BuildController>();
  build->SetEnabled(false);
  build->buttonsMask = LayerMask::GetMask({"Default", "Bearing"});
  build->PreviewLayerMask = LayerMask::GetMask({"Default", "Bearing", "Terrain"});
  GameObject* empty = GameObject::Create("nothing");
  empty->transform()->SetParent(go.transform(), false);
  auto* nothing = empty->AddComponent<InventoryItem>();
  nothing->itemType = ItemKind::Nothing;
  // The fallback control is registered under this kind's key, so the id must be the same text.
  nothing->id = ItemKindNames::GetToolKey(ItemKind::Nothing);
  build->nothing = nothing;
}

}  // namespace game
