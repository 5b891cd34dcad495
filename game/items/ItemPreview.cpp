/*
 * Switches the showcase between the avatar and the pedestal. PreviewItem clears what was shown
 * before, then either announces a customisation through OnSkinPreview or places a copy of the
 * item's template. OnEnable returns the avatar to the hat named in "_hat", without touching the
 * pedestal or the remembered item.
 */
#include "game/items/ItemPreview.h"

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/items/Customisation.h"
#include "game/items/ProductsManager.h"

namespace game {

ItemPreview* ItemPreview::Instance() { return engine::FindObjectOfType<ItemPreview>(true); }

void ItemPreview::OnEnable() {
  if (avatar) avatar->SendMessage("DestroyHat");
  if (ProductsManager::instance)
    if (Customisation* worn =
            ProductsManager::instance->GetCustomisationItem(engine::PlayerPrefs::GetString("_hat", "none")))
      Customisation::OnSkinPreview.Invoke(worn);
}

void ItemPreview::ClearPedestal() {
  if (shown_) engine::Object::Destroy(shown_.get());
  // Dropping the reference at once keeps a second call from destroying the same object again.
  shown_.Reset();
}

void ItemPreview::PreviewItem(Item* item, bool daily) {
  // A missing or dying item leaves the current showcase as it was.
  if (!Item::Exists(item)) return;
  previewed_ = item;
  daily_ = daily;
  if (avatar) avatar->SendMessage("DestroyHat");
  ClearPedestal();
  if (auto* c = dynamic_cast<Customisation*>(item)) {
    if (avatar) avatar->SetActive(true);
    Customisation::OnSkinPreview.Invoke(c);
  } else {
    if (avatar) avatar->SetActive(false);
    // With no known template the pedestal stays empty, but the texts and icon below still change.
    if (item->prefab && pedestal && engine::TemplateRegistry::Has(item->prefab.path))
      shown_ = engine::Instantiate(item->prefab.path, pedestal.get(), false);
  }
  if (nameLabel) nameLabel->SetText(item->displayName());
  if (descriptionLabel) descriptionLabel->SetText(item->description());
  if (iconImage) iconImage->sprite = item->icon;
}

}  // namespace game
