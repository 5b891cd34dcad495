#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "game/items/Inventory.h"
#include "game/items/QuickAccessSlots.h"

namespace game {

class DraggedItem;
class Fade;
class InventoryItemShortcut;
class QuickAccessPanel;

// The inventory window: every entry of the inventory that is not hidden, with the quick-access row.
class InventoryPopup : public engine::Behaviour {
  TINKER_COMPONENT(InventoryPopup)
 public:
  static constexpr const char* kBanner = "invenoty_open";
  // Entries made per frame while the window fills.
  static constexpr int kEntriesPerFrame = 3;

  std::shared_ptr<game::Inventory> Inventory;
  std::shared_ptr<QuickAccessSlots> QuickAccess;
  int packsCount = 0;

  // The window shown and hidden, and the list its entries go into.
  engine::Ref<engine::GameObject> window;
  // The window's fade: it puts the window on the window stack, so the back key closes it and the
  // cursor is locked again once no window is open.
  engine::Ref<Fade> fade;
  engine::Ref<engine::Transform> list;
  engine::Ref<DraggedItem> dragItem;
  // The bar whose selected slot a double click fills.
  engine::Ref<QuickAccessPanel> bar;
  float entrySize = 96.f;
  std::vector<engine::Ref<InventoryItemShortcut>> entries;

  // Fills the window from the inventory over several frames; callable again.
  void Init();
  // Item previews are drawn with this camera (icons stand in for them for now).
  void SetCamera(engine::Camera* camera) { previewCamera_ = camera; }
  engine::Camera* previewCamera() const { return previewCamera_.get(); }
  void ShowPopup();
  void Close();
  bool isOpen() const;
  // Bound to the fade's close events: whichever way the window closes (its X, the back key, a caller).
  void OnClosed();
  bool filling() const { return filling_; }

  // A click on an entry; a second one within the double-click interval puts it on the bar.
  void OnEntryClicked(InventoryItem* item);

  void Start() override;

 private:
  engine::Routine Fill();
  void AddEntry(InventoryItem* item);
  engine::Ref<engine::Camera> previewCamera_;
  engine::RoutineHandle fillRoutine_;
  bool filling_ = false;
  engine::Ref<InventoryItem> lastClicked_;
  float lastClickTime_ = -1000.f;
};

}  // namespace game
