#pragma once

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace game {

class QuickAccessPanel;
class QuickAccessInventoryPanel;
class InventoryPopup;
class ShopManager;
class ItemPreview;

// The item windows of the HUD, built in code and wired the way an editor would.
struct ItemsHud {
  engine::Canvas* canvas = nullptr;
  QuickAccessPanel* bar = nullptr;
  QuickAccessInventoryPanel* row = nullptr;
  InventoryPopup* popup = nullptr;
  ShopManager* shop = nullptr;
  engine::Text* gears = nullptr;
};

struct ItemsContent {
  // "items/ProductsManager" (the catalogue and the build rules) and "items/GearsManager".
  static void Register();
  static void Unregister();
  // The quick-access bar, the inventory window (closed) and the shop (closed) on a canvas of their own.
  static ItemsHud BuildHud();
  // The title scene's showcase: name, icon and description labels beside a pedestal.
  static ItemPreview* BuildItemPreview();
};

}  // namespace game
