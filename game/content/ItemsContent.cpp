/*
 * Registers the templates of the item managers and builds the item interface: the quick-access
 * bar, the gear balance, the inventory and shop windows, and the item preview. The file's small
 * helpers make the parts both windows share, and BuildHud joins them: buttons call the popup or
 * the shop, and the popup learns of its list, fade, drag image and bar. Both windows are built
 * complete and then deactivated, so they first appear when opened. BuildHud returns plain pointers
 * to components that live on the scene's objects.
 */
#include "game/content/ItemsContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIFactory.h"
#include "game/items/DraggedItem.h"
#include "game/items/GearsManager.h"
#include "game/items/InventoryPopup.h"
#include "game/items/ItemPreview.h"
#include "game/items/ItemsManager.h"
#include "game/items/ProductsManager.h"
#include "game/items/QuickAccessInventoryPanel.h"
#include "game/items/QuickAccessPanel.h"
#include "game/items/ShopManager.h"
#include "game/shell/Fade.h"

namespace game {

using namespace engine;

namespace {

// Opaque: a window on top hides what is under it.
const Color kWindow(0.2f, 0.23f, 0.3f, 1.f);
const Color kTitle(0.95f, 0.96f, 0.98f, 1.f);
const Color kAccentShop(0.98f, 0.72f, 0.2f, 1.f);

// A titled window with a close button in its upper right corner.
Image* Window(Transform* parent, const std::string& name, const std::string& title, Button** close) {
  // `close` must point to a valid variable, since the new button is written through it. The button
  // does nothing until the caller adds a listener.
  Image* w = UIFactory::CreateImage(name, parent, kWindow, {940.f, 536.f}, Sprite::RoundedBox(18));
  w->type = ImageType::Sliced;
  // Above the quick-access bar, which stays in sight above the advert banner the inventory shows.
  w->rectTransform()->SetAnchoredPosition({0.f, 84.f});
  Text* t = UIFactory::CreateText("Title", w->transform(), title, 32, {600.f, 50.f}, TextAnchor::MiddleLeft, kTitle);
  // Title and button share the height 242, which is 26 below the window's upper edge at 268. The
  // title box ends at x = 150, leaving room on the right for the inventory's Shop button.
  t->rectTransform()->SetAnchoredPosition({-150.f, 242.f});
  *close = UIFactory::CreateButton("Close", w->transform(), "X", {48.f, 48.f}, Color(0.85f, 0.3f, 0.3f, 1.f));
  (*close)->GetComponent<RectTransform>()->SetAnchoredPosition({432.f, 242.f});
  return w;
}

// A scrolled grid of cells that grows with its content.
RectTransform* Grid(Transform* parent, Vector2 size, Vector2 pos, Vector2 cell, int columns) {
  // Returns the content that cells must be added to, not the scroll view around it.
  ScrollRect* scroll = UIFactory::CreateScrollView("List", parent, size);
  scroll->GetComponent<RectTransform>()->SetAnchoredPosition(pos);
  scroll->horizontal = false;
  RectTransform* content = scroll->content.get();
  auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = cell;
  grid->spacing = {10.f, 10.f};
  grid->constraint = GridConstraint::FixedColumnCount;
  // The width is not fitted to the columns, so check it when changing them. The inventory needs 8
  // * 96 + 7 * 10 + 20 = 858 of its 900, and the shop 5 * 150 + 4 * 10 + 20 = 810.
  grid->constraintCount = columns;
  grid->childAlignment = TextAnchor::UpperCenter;
  grid->padding = RectOffset{10.f, 10.f, 10.f, 10.f};
  auto* fit = content->gameObject()->AddComponent<ContentSizeFitter>();
  // Makes the content as tall as its rows. Without it the height would not follow the cells, and
  // the view would have nothing to scroll.
  fit->verticalFit = FitMode::PreferredSize;
  return content;
}

// A row of ten slots.
RectTransform* Row(Transform* parent, float slot, Vector2 pos) {
  // The width holds ten slots and nine gaps of 8: 792 for slots of 72 and 712 for slots of 64. No
  // slots are made here.
  RectTransform* row = UIFactory::CreateElement("QuickAccess", parent, {10.f * slot + 9.f * 8.f, slot});
  row->SetAnchoredPosition(pos);
  auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  h->spacing = 8.f;
  // The layout only places the slots; they keep their own size instead of being stretched to fill
  // the row.
  h->childControlWidth = h->childControlHeight = false;
  h->childForceExpandWidth = h->childForceExpandHeight = false;
  h->childAlignment = TextAnchor::MiddleCenter;
  return row;
}

}  // namespace

void ItemsContent::Register() {
  // The product list and the building rules live on the same object, so one template brings both.
  // No kind appears in both rule lists below.
  TemplateRegistry::Register("items/ProductsManager", [](GameObject& root) {
    root.AddComponent<ProductsManager>();
    auto* rules = root.AddComponent<ItemsManager>();
    // Parts that others are built on; the rest (wheels, seats' tops, lamps...) take nothing.
    rules->canBuildOnToolTypes = {ItemKind::block, ItemKind::cornerblock, ItemKind::realcornerblock,
                                  ItemKind::tube,  ItemKind::mechanism,   ItemKind::DriverSeat};
    // Parts that turn, push or hang need a machine to sit on.
    rules->cantBuildOnGround = {ItemKind::bearing,    ItemKind::Wheel,       ItemKind::suspension,
                                ItemKind::tank_track, ItemKind::hoverengine, ItemKind::JetEngine};
  });
  TemplateRegistry::Register("items/GearsManager", [](GameObject& root) { root.AddComponent<GearsManager>(); });
}

// Undoes Register path by path, so a template added there needs its line here as well.
void ItemsContent::Unregister() {
  TemplateRegistry::Unregister("items/ProductsManager");
  TemplateRegistry::Unregister("items/GearsManager");
}

// The order of creation matters on a canvas, where later siblings are drawn over earlier ones: bar
// and balance first, then the inventory, the drag image and the shop.
ItemsHud ItemsContent::BuildHud() {
  ItemsHud hud;
  hud.canvas = UIFactory::CreateCanvas("ItemsCanvas", 10);
  Transform* root = hud.canvas->transform();

  RectTransform* bar = Row(root, 72.f, {0.f, 0.f});
  bar->SetAnchorMin({0.5f, 0.f});
  bar->SetAnchorMax({0.5f, 0.f});
  // Set after the anchors, so it counts from the middle of the lower edge. A 72 high bar centred
  // at 52 leaves 16 below it.
  bar->SetAnchoredPosition({0.f, 52.f});
  hud.bar = bar->gameObject()->AddComponent<QuickAccessPanel>();

  Image* gearsBox =
      UIFactory::CreateImage("Gears", root, Color(0.12f, 0.14f, 0.18f, 0.8f), {160.f, 44.f}, Sprite::RoundedBox(12));
  gearsBox->type = ImageType::Sliced;
  gearsBox->rectTransform()->SetAnchorMin({1.f, 1.f});
  gearsBox->rectTransform()->SetAnchorMax({1.f, 1.f});
  // Counted from the upper right corner: half of 160 by 44 is 80 and 22, which leaves a margin of
  // 16 on both sides.
  gearsBox->rectTransform()->SetAnchoredPosition({-96.f, -38.f});
  Image* cog = UIFactory::CreateImage("Cog", gearsBox->transform(), Color(0.98f, 0.72f, 0.2f, 1.f), {28.f, 28.f},
                                      Sprite::Circle(64));
  cog->rectTransform()->SetAnchoredPosition({-55.f, 0.f});
  hud.gears = UIFactory::CreateText("Balance", gearsBox->transform(), "0", 24, {100.f, 40.f}, TextAnchor::MiddleRight,
                                    Color::white);
  hud.gears->rectTransform()->SetAnchoredPosition({15.f, 0.f});
  // Shows the current balance at once instead of waiting for the next change.
  hud.gears->SetText(std::to_string(GearsManager::GetGearsQuantity()));
  // The manager may not exist yet. In that case the label keeps the number set above, and nothing
  // here connects the two later.
  if (GearsManager::instance) GearsManager::instance->text = hud.gears;

  // The inventory window.
  Button* closeInventory = nullptr;
  Image* inv = Window(root, "Inventory", "Inventory", &closeInventory);
  // The popup sits on the canvas and not on the window, so it stays active while the window it
  // opens is switched off.
  auto* popup = hud.canvas->gameObject()->AddComponent<InventoryPopup>();
  popup->window = inv->gameObject();
  inv->gameObject()->AddComponent<CanvasGroup>();
  Fade* invFade = inv->gameObject()->AddComponent<Fade>();
  invFade->closeble = true;
  invFade->interactive = true;
  // Closing has two halves: the close button calls Close, and the fade's closing event calls
  // OnClosed.
  invFade->onCloseEvents.AddPersistentListener([popup] { popup->OnClosed(); }, popup);
  popup->fade = invFade;
  popup->list = Grid(inv->transform(), {900.f, 380.f}, {0.f, 20.f}, {96.f, 96.f}, 8)->transform();
  // The row spans y from -254 to -190. That keeps it inside the window's lower edge at -268 and 20
  // below the list, which ends at -170.
  RectTransform* row = Row(inv->transform(), 64.f, {0.f, -222.f});
  hud.row = row->gameObject()->AddComponent<QuickAccessInventoryPanel>();
  closeInventory->onClick.AddPersistentListener([popup] { popup->Close(); }, popup);
  Image* drag = UIFactory::CreateImage("DragItem", root, Color::white, {64.f, 64.f});
  // The image travels under the pointer, so it must not catch raycasts itself, or it would hide
  // the slot the item is dropped on.
  drag->raycastTarget = false;
  drag->gameObject()->SetActive(false);
  auto* dragged = drag->gameObject()->AddComponent<DraggedItem>();
  dragged->image = drag;
  popup->dragItem = dragged;
  popup->bar = hud.bar;
  inv->gameObject()->SetActive(false);
  hud.popup = popup;

  // The shop.
  Button* closeShop = nullptr;
  // Made after the inventory, so it covers that window when both are open.
  Image* shopWindow = Window(root, "Shop", "Shop", &closeShop);
  auto* shop = shopWindow->gameObject()->AddComponent<ShopManager>();
  shop->window = shopWindow->gameObject();
  shop->grid = Grid(shopWindow->transform(), {900.f, 460.f}, {0.f, -20.f}, {150.f, 150.f}, 5)->transform();
  // Closing is a toggle, the same call the inventory's Shop button makes; it closes because this
  // button can only be pressed while the shop shows.
  closeShop->onClick.AddPersistentListener([shop] { shop->ToggleShop(); }, shop);
  shopWindow->gameObject()->SetActive(false);
  hud.shop = shop;
  // The inventory's way into the shop: the cursor is free while the inventory is open.
  Button* toShop = UIFactory::CreateButton("ShopButton", inv->transform(), "Shop", {140.f, 48.f}, kAccentShop);
  // Spans x from 250 to 390, between the title box and the close button, which begins at 408.
  toShop->GetComponent<RectTransform>()->SetAnchoredPosition({320.f, 242.f});
  toShop->onClick.AddPersistentListener([shop] { shop->ToggleShop(); }, shop);
  return hud;
}

// Builds the preview on a canvas of its own, apart from the HUD. The labels start empty, and the
// component gets pointers to everything it has to fill in.
ItemPreview* ItemsContent::BuildItemPreview() {
  Canvas* c = UIFactory::CreateCanvas("ItemPreviewCanvas", 5);
  auto* preview = c->gameObject()->AddComponent<ItemPreview>();
  Image* panel = UIFactory::CreateImage("Panel", c->transform(), kWindow, {420.f, 220.f}, Sprite::RoundedBox(18));
  panel->type = ImageType::Sliced;
  panel->rectTransform()->SetAnchoredPosition({380.f, -180.f});
  preview->iconImage = UIFactory::CreateImage("Icon", panel->transform(), Color::white, {80.f, 80.f});
  // The icon takes the upper left of the panel, the name stands to its right from x = -90, and the
  // description fills the lower half across both.
  preview->iconImage->rectTransform()->SetAnchoredPosition({-150.f, 40.f});
  preview->nameLabel =
      UIFactory::CreateText("Name", panel->transform(), "", 28, {260.f, 40.f}, TextAnchor::MiddleLeft, kTitle);
  preview->nameLabel->rectTransform()->SetAnchoredPosition({40.f, 60.f});
  preview->descriptionLabel = UIFactory::CreateText("Description", panel->transform(), "", 18, {380.f, 90.f},
                                                    TextAnchor::UpperLeft, Color(0.85f, 0.87f, 0.9f, 1.f));
  preview->descriptionLabel->rectTransform()->SetAnchoredPosition({0.f, -50.f});
  // The pedestal is a root object outside the canvas, so the panel's layout and scale do not
  // affect it.
  preview->pedestal = GameObject::Create("Pedestal")->transform();
  return preview;
}

}  // namespace game
