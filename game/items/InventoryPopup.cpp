/*
 * Fills and runs the inventory window. Init clears the old entries and starts Fill, which makes
 * buttons a few per frame; their clicks come back to OnEntryClicked, where a double click puts the
 * item on the bar. ShowPopup and Close work through the fade when there is one and switch the
 * window directly otherwise. Both ways of closing end in OnClosed, which hides the banner and
 * reports to the tutorial.
 */
#include "game/items/InventoryPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Adverts.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UIFactory.h"
#include "game/constants/GameConstants.h"
#include "game/items/Customisation.h"
#include "game/items/InventoryItemShortcut.h"
#include "game/items/InventoryItemsPack.h"
#include "game/items/ProductsManager.h"
#include "game/items/QuickAccessPanel.h"
#include "game/player/PlayerController.h"
#include "game/shell/Fade.h"
#include "game/shell/ShellLinks.h"
#include "game/shell/WindowsManager.h"

namespace game {

using namespace engine;

void InventoryPopup::Start() {
  Debug::Log("Hide Banner - Close Inventory");
  AdvertProvider::Current().HideBanner(kBanner);
}

void InventoryPopup::Init() {
  // A fill still under way must stop before the list is cleared, or it would go on adding its
  // entries beside those of the new one.
  if (fillRoutine_) StopRoutine(fillRoutine_);
  for (auto& e : entries)
    if (e) Object::Destroy(e->gameObject());
  entries.clear();
  // AddEntry counts the packs again from zero.
  packsCount = 0;
  fillRoutine_ = StartRoutine(Fill());
}

Routine InventoryPopup::Fill() {
  filling_ = true;
  // A copy: the inventory may grow while the window fills.
  const std::vector<Ref<InventoryItem>> items = Inventory ? Inventory->items : std::vector<Ref<InventoryItem>>{};
  int made = 0;
  for (auto& ref : items) {
    // Read from the reference on each turn, since an item may be destroyed while the routine waits
    // for the next frame.
    InventoryItem* item = ref.get();
    if (!item || item->hidden) continue;
    AddEntry(item);
    // Only entries really made are counted: with 3 per frame, 10 visible items come as 3, 3, 3 and
    // 1 over four frames, however many hidden ones lie between.
    if (++made % kEntriesPerFrame == 0) co_await NextFrame();
  }
  filling_ = false;
}

void InventoryPopup::AddEntry(InventoryItem* item) {
  // Counted before the list is checked, so packsCount is right even when there is nowhere to put
  // entries.
  if (dynamic_cast<InventoryItemsPack*>(item)) ++packsCount;
  if (!list) return;
  Button* b = UIFactory::CreateButton(item->indificator(), list.get(), "", {entrySize, entrySize},
                                      Color(0.93f, 0.93f, 0.95f, 1.f));
  // The button's own label is hidden because the Name text below takes its place.
  if (Text* label = UIFactory::LabelOf(b)) label->gameObject()->SetActive(false);
  Image* icon =
      UIFactory::CreateImage("Icon", b->transform(), Color::white, {entrySize * 0.55f, entrySize * 0.55f}, item->icon);
  // The icon, name and count let raycasts through, so the pointer reaches the button that carries
  // the shortcut.
  icon->raycastTarget = false;
  icon->preserveAspect = true;
  icon->rectTransform()->SetAnchoredPosition({0.f, entrySize * 0.1f});
  Text* name = UIFactory::CreateText("Name", b->transform(), item->displayName(), 12, {entrySize - 6.f, 30.f},
                                     TextAnchor::MiddleCenter, Color(0.15f, 0.16f, 0.2f, 1.f));
  name->raycastTarget = false;
  // At the default entry size of 96 the vertical offsets come to 9.6 for the icon, -33 for the
  // name and 37 for the count.
  name->rectTransform()->SetAnchoredPosition({0.f, -entrySize * 0.5f + 15.f});
  if (item->countable) {
    Text* count = UIFactory::CreateText("Count", b->transform(), std::to_string(item->count()), 13,
                                        {entrySize - 10.f, 18.f}, TextAnchor::UpperRight, Color(0.1f, 0.3f, 0.6f, 1.f));
    count->raycastTarget = false;
    count->rectTransform()->SetAnchoredPosition({0.f, entrySize * 0.5f - 11.f});
  }
  auto* shortcut = b->gameObject()->AddComponent<InventoryItemShortcut>();
  shortcut->item = item;
  shortcut->popup = this;
  // The handler keeps a reference, not the raw pointer, so a click after the item is destroyed
  // does nothing.
  Ref<InventoryItem> ref(item);
  b->onClick.AddPersistentListener(
      [this, ref] {
        if (ref) OnEntryClicked(ref.get());
      },
      this);
  entries.emplace_back(shortcut);
}

bool InventoryPopup::isOpen() const {
  // With a fade its state alone decides; the window's own active flag is not looked at.
  if (fade) return fade->active;
  return window && window->activeSelf();
}

void InventoryPopup::ShowPopup() {
  if (fade)
    fade->Open();
  else if (window)
    window->SetActive(true);
  if (ShellLinks::IsntMobile())
    if (InputSystem* input = InputSystem::Find()) {
      input->cursorLock = CursorLockMode::None;
      input->cursorVisible = true;
    }
  Debug::Log("Show Banner - Open Inventory");
  auto& ads = AdvertProvider::Current();
  if (ads.IsLoaded(AdKind::Banner, kBanner))
    ads.Show(AdKind::Banner, kBanner);
  else
    ads.Load(AdKind::Banner, kBanner);
  ShellLinks::TutorialAction("OpenInventory");
  // Shows the stored hat on the preview avatars each time the window opens. Nothing is sent when
  // the lookup finds no item.
  if (ProductsManager::instance)
    if (Customisation* worn = ProductsManager::instance->GetCustomisationItem(PlayerPrefs::GetString("_hat", "none")))
      Customisation::OnSkinPreview.Invoke(worn);
}

void InventoryPopup::Close() {
  if (fade) {
    // The fade's close events end in OnClosed.
    fade->Close();
    // Going on would run OnClosed a second time and report "CloseInventory" to the tutorial twice.
    return;
  }
  if (window) window->SetActive(false);
  OnClosed();
}

void InventoryPopup::OnClosed() {
  // Without a window stack nobody else gives the cursor back to the game.
  if (!WindowsManager::Instance && PlayerController::Instance && PlayerController::isntMobile())
    Cursor::SetLockState(CursorLockMode::Locked);
  Debug::Log("Hide Banner - Close Inventory");
  AdvertProvider::Current().HideBanner(kBanner);
  ShellLinks::TutorialAction("CloseInventory");
}

void InventoryPopup::OnEntryClicked(InventoryItem* item) {
  if (!item) return;
  if (auto* c = dynamic_cast<Customisation*>(static_cast<Item*>(item))) Customisation::OnSkinPreview.Invoke(c);
  const float now = Time::unscaledTime();
  // Both clicks must hit the same item: quick clicks on A, B and A are three first clicks, since
  // each replaces the last. Unscaled time keeps the interval the same when game time is slowed or
  // paused.
  const bool second = lastClicked_.get() == item && now - lastClickTime_ <= GameConstants::doubleClickInterval;
  if (second) {
    // Forgotten at once, so a third quick click starts a new pair instead of placing the item
    // again.
    lastClicked_.Reset();
    // An item with none left is not placed, though the double click is still used up. Without a
    // bar, slot 0 is filled.
    if (item->count() > 0 && QuickAccess) QuickAccess->SetItem(item->indificator(), bar ? bar->SelectedIndex : 0);
    return;
  }
  lastClicked_ = item;
  lastClickTime_ = now;
}

}  // namespace game
