/*
 * Draws one row of quick-access slots and links each slot to an item id. EnsureRow builds the
 * widgets, after which Show and RefreshCount fill a slot from an entry the caller passes in,
 * usually one found through Resolve. A slot stores the id it shows but not the entry, so callers
 * look the entry up again when they refresh. Clicks leave through the callback given to EnsureRow,
 * and drops go to the dragged shortcut.
 */
#include "game/items/QuickAccessSlot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIFactory.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryItemShortcut.h"
#include "game/items/ProductsManager.h"
#include "game/items/QuickAccessSlots.h"

namespace game {

using namespace engine;

// Accepts a null item for an id that resolves to nothing: the id is still recorded, while the icon
// is hidden and the count goes blank. An item without a sprite hides the icon too.
void QuickAccessSlot::Show(const std::string& id, InventoryItem* item) {
  shownId = id;
  if (icon) {
    icon->sprite = item ? item->icon : nullptr;
    icon->gameObject()->SetActive(item != nullptr && item->icon != nullptr);
  }
  RefreshCount(item);
}

void QuickAccessSlot::RefreshCount(InventoryItem* item) {
  if (!countText) return;
  // Items that are not countable get an empty label, and the comparison below skips SetText when
  // the text is unchanged, so frequent calls are cheap.
  const std::string want = item && item->countable ? std::to_string(item->count()) : "";
  if (countText->text() != want) countText->SetText(want);
}

void QuickAccessSlot::SetHighlighted(bool on) {
  if (highlight) highlight->gameObject()->SetActive(on);
}

void QuickAccessSlot::OnDrop(PointerEventData& e) {
  if (!dropTarget || !e.pointerDrag) return;
  if (auto* shortcut = e.pointerDrag->GetComponent<InventoryItemShortcut>()) shortcut->DropOn(index);
}

void QuickAccessSlot::EnsureRow(Transform* row, std::vector<Ref<QuickAccessSlot>>& views, float size, bool dropTarget,
                                const Object* owner, std::function<void(int)> clicked) {
  // Dead views go first because the calls below dereference the rest. With ten live views the
  // build loop does nothing; with an empty list it makes slots 0 to 9.
  std::erase_if(views, [](const Ref<QuickAccessSlot>& v) { return !v || v->IsPendingDestroy(); });
  while (static_cast<int>(views.size()) > QuickAccessSlots::kSlotCount) {
    Object::Destroy(views.back()->gameObject());
    views.pop_back();
  }
  for (int i = static_cast<int>(views.size()); i < QuickAccessSlots::kSlotCount; ++i) {
    Button* b =
        UIFactory::CreateButton("Slot" + std::to_string(i), row, "", {size, size}, Color(0.16f, 0.18f, 0.22f, 0.85f));
    if (Text* label = UIFactory::LabelOf(b)) label->gameObject()->SetActive(false);
    auto* slot = b->gameObject()->AddComponent<QuickAccessSlot>();
    slot->index = i;
    slot->dropTarget = dropTarget;
    slot->button = b;
    Image* hl = UIFactory::CreateImage("Highlight", b->transform(), Color(1.f, 0.78f, 0.2f, 0.45f), {size, size},
                                       Sprite::RoundedBox(10));
    hl->type = ImageType::Sliced;
    // The highlight, icon and labels lie over the button, so they ignore raycasts and leave the
    // pointer to it.
    hl->raycastTarget = false;
    hl->gameObject()->SetActive(false);
    slot->highlight = hl;
    Image* ic = UIFactory::CreateImage("Icon", b->transform(), Color::white, {size - 14.f, size - 14.f});
    ic->raycastTarget = false;
    ic->preserveAspect = true;
    ic->gameObject()->SetActive(false);
    slot->icon = ic;
    Text* count = UIFactory::CreateText("Count", b->transform(), "", 16, {size - 8.f, 22.f}, TextAnchor::LowerRight,
                                        Color::white);
    count->raycastTarget = false;
    count->rectTransform()->SetAnchoredPosition({0.f, -size * 0.5f + 14.f});
    slot->countText = count;
    // The label follows the keyboard's number row: slot 0 shows 1, slot 8 shows 9, and slot 9
    // shows 0 because 10 % 10 is 0.
    Text* key = UIFactory::CreateText("Key", b->transform(), std::to_string((i + 1) % 10), 13, {size - 10.f, 18.f},
                                      TextAnchor::UpperLeft, Color(0.85f, 0.87f, 0.9f, 1.f));
    key->raycastTarget = false;
    key->rectTransform()->SetAnchoredPosition({0.f, size * 0.5f - 12.f});
    if (clicked) b->onClick.AddPersistentListener([clicked, i] { clicked(i); }, owner);
    views.emplace_back(slot);
  }
}

InventoryItem* QuickAccessSlot::Resolve(const std::shared_ptr<Inventory>& inventory, const std::string& id) {
  if (id.empty()) return nullptr;
  if (inventory)
    if (InventoryItem* item = inventory->Find(id)) return item;
  // An id the inventory lacks can still be drawn from the catalogue; without a ProductsManager the
  // result is null.
  return ProductsManager::instance ? ProductsManager::instance->GetSlotItem(id) : nullptr;
}

}  // namespace game
