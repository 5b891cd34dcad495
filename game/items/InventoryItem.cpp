/*
 * Makes sure the injector lists a placement ghost for the item. It tries the cheapest source
 * first: a ghost already listed, then a child of previewsList with the right name, and only then a
 * newly built one.
 */
#include "game/items/InventoryItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/shell/DependencyInjector.h"
#include "game/tools/PlacementPreview.h"

namespace game {

void InventoryItem::InitPreview() {
  DependencyInjector* injector = DependencyInjector::Instance.get();
  if (!injector || !prefab) return;
  const std::string name = DependencyInjector::PreviewName(this);
  // Dead references go first, because the loop below calls name() on each one without a check.
  std::erase_if(injector->previews, [](const engine::Ref<engine::GameObject>& g) { return !g; });
  for (auto& ghost : injector->previews)
    if (ghost->name() == name) return;
  // One ghost per name: the block colours share "block".
  if (engine::Transform* list = injector->previewsList.get())
    for (int i = 0; i < list->childCount(); ++i)
      if (list->GetChild(i)->gameObject()->name() == name) {
        injector->previews.emplace_back(list->GetChild(i)->gameObject());
        return;
      }
  // A failed build adds nothing, so a later call tries again.
  if (engine::GameObject* ghost = PlacementPreview::Build(name, prefab.path, injector->previewsList.get()))
    injector->previews.emplace_back(ghost);
}

}  // namespace game
