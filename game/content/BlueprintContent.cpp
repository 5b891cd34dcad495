/*
 * Builds the menus for saved worlds and saved blueprints and ties their buttons to the code that
 * acts on them. Register stores the list entries as templates, which the menus name in their
 * prefab fields, so it has to run before a list is filled. BuildTitleMenus makes the new-world
 * panel and the saved-worlds window and the start panel's buttons; BuildHud adds the blueprints
 * list and the save row to panels the HUD already has. Each menu controller sits on the same
 * object as its panel's Fade, so either can be reached from the other with GetComponent.
 */
#include "game/content/BlueprintContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIFactory.h"
#include "game/persistence/Blueprint.h"
#include "game/persistence/BlueprintsWindow.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/persistence/SlotUI.h"
#include "game/persistence/SlotsMenu.h"
#include "game/shell/Fade.h"
#include "game/shell/InterfaceManager.h"
#include "game/shell/MainMenu.h"
#include "game/shell/RectFade.h"
#include "game/world/CreateMenu.h"
#include "game/world/SelectWorldMenu.h"

namespace game {

using namespace engine;

namespace {

const Color kPanel(0.16f, 0.19f, 0.25f, 0.96f);
const Color kRow(0.24f, 0.28f, 0.36f, 1.f);
const Color kLight(0.95f, 0.96f, 0.98f, 1.f);
const Color kMuted(0.62f, 0.66f, 0.72f, 1.f);
const Color kAccent(0.98f, 0.62f, 0.18f, 1.f);
const Color kButton(0.93f, 0.93f, 0.95f, 1.f);

// Returns the Fade, from which callers reach the panel's object and transform. It is marked
// interactive because these panels hold buttons and input.
Fade* Panel(Transform* parent, const std::string& name, Vector2 size, const Color& color = kPanel) {
  Image* img = UIFactory::CreateImage(name, parent, color, size, Sprite::RoundedBox(18));
  img->type = ImageType::Sliced;
  img->gameObject()->AddComponent<CanvasGroup>();
  auto* fade = img->gameObject()->AddComponent<Fade>();
  fade->interactive = true;
  return fade;
}

// Labels ignore raycasts, which matters in the saved-world row: its texts lie over the row's own
// button and must let clicks through.
Text* Label(Transform* parent, const std::string& text, int size, Vector2 box, Vector2 at, const Color& color = kLight,
            TextAnchor anchor = TextAnchor::MiddleCenter) {
  Text* t = UIFactory::CreateText("Label", parent, text, size, box, anchor, color);
  t->rectTransform()->SetAnchoredPosition(at);
  t->raycastTarget = false;
  return t;
}

// The label also becomes the object's name, so changing a caption here changes what a search by
// name would find.
Button* ButtonAt(Transform* parent, const std::string& label, Vector2 at, Vector2 size, const Color& color = kButton) {
  Button* b = UIFactory::CreateButton(label, parent, label, size, color);
  b->GetComponent<RectTransform>()->SetAnchoredPosition(at);
  return b;
}

void RegisterTemplates() {
  // One saved blueprint: its picture places it, the two buttons delete and share the file.
  TemplateRegistry::Register("ui/BlueprintEntry", [](GameObject& root) {
    // The size has to match the cellSize of the grid in BuildHud. From the top, the picture spans
    // 85 to -31, the name -34 to -60 and the buttons -63 to -89, inside a half height of 95.
    root.AddComponent<RectTransform>()->SetSizeDelta({136.f, 190.f});
    Image* face = root.AddComponent<Image>();
    face->SetColor(kRow);
    face->sprite = Sprite::RoundedBox(12);
    face->type = ImageType::Sliced;
    root.AddComponent<CanvasGroup>();
    auto* fade = root.AddComponent<Fade>();
    // An entry opens by itself when it appears, and closing its Fade also destroys it, so nothing
    // should keep using the entry after that.
    fade->openOnStart = true;
    fade->destroyOnFade = true;
    auto* entry = root.AddComponent<Blueprint>();
    Image* icon = UIFactory::CreateImage("Icon", root.transform(), Color::white, {116.f, 116.f});
    icon->rectTransform()->SetAnchoredPosition({0.f, 27.f});
    icon->gameObject()->AddComponent<Button>()->onClick.AddPersistentListener([entry] { entry->LoadObject(); }, entry);
    entry->icon = icon;
    entry->nameText = Label(root.transform(), "", 18, {128.f, 26.f}, {0.f, -47.f});
    Button* remove = ButtonAt(root.transform(), "Delete", {-33.f, -76.f}, {62.f, 26.f});
    remove->onClick.AddPersistentListener([entry] { entry->OnDeleteClicked(); }, entry);
    Button* share = ButtonAt(root.transform(), "Share", {33.f, -76.f}, {62.f, 26.f});
    share->onClick.AddPersistentListener([entry] { entry->OnShareClicked(); }, entry);
    // A smaller font so that the captions fit buttons of only 62 by 26.
    for (Button* small : {remove, share})
      if (Text* label = UIFactory::LabelOf(small)) label->fontSize = 15;
  });

  // One saved world: the row loads it; a cover blocks it while its map is not the player's.
  TemplateRegistry::Register("ui/SlotRow", [](GameObject& root) {
    root.AddComponent<RectTransform>()->SetSizeDelta({700.f, 64.f});
    Image* face = root.AddComponent<Image>();
    face->SetColor(kRow);
    face->sprite = Sprite::RoundedBox(12);
    face->type = ImageType::Sliced;
    // The height of 64 is given both to the rect and to the layout. The list does not control its
    // children's height, so the rect's value counts there; keep the two equal.
    root.AddComponent<LayoutElement>()->preferredHeightValue = 64.f;
    auto* row = root.AddComponent<SlotUI>();
    root.AddComponent<Button>()->onClick.AddPersistentListener([row] { row->OnSlotClicked(); }, row);
    // Name and date have different widths but the same left edge: -180 - 150 and -220 - 110 both
    // give -330. The size text ends at 20, and the badge begins at 110, clear of the Share button
    // at 155.
    row->SaveNameText = Label(root.transform(), "", 24, {300.f, 34.f}, {-180.f, 8.f}, kLight, TextAnchor::MiddleLeft);
    row->DateText = Label(root.transform(), "", 16, {220.f, 24.f}, {-220.f, -18.f}, kMuted, TextAnchor::MiddleLeft);
    row->SizeText = Label(root.transform(), "", 16, {120.f, 24.f}, {-40.f, -18.f}, kMuted, TextAnchor::MiddleLeft);
    ButtonAt(root.transform(), "Share", {200.f, 0.f}, {90.f, 40.f})
        ->onClick.AddPersistentListener([row] { row->OnShareClicked(); }, row);
    ButtonAt(root.transform(), "Delete", {300.f, 0.f}, {90.f, 40.f})
        ->onClick.AddPersistentListener([row] { row->OnDeleteClicked(); }, row);
    Button* badge = ButtonAt(root.transform(), "!", {130.f, 0.f}, {40.f, 40.f}, kAccent);
    badge->gameObject()->AddComponent<CanvasGroup>();
    row->warning = badge->gameObject()->AddComponent<Fade>();
    badge->onClick.AddPersistentListener([row] { row->ShowWarning(); }, row);
    // The badge starts hidden and is handed to the row as its warning, so a world without a
    // problem shows no mark.
    badge->gameObject()->SetActive(false);
    // Made last and as large as the row, so it is drawn over the texts and all three buttons.
    // Children added after it would show through on top of the cover.
    Image* block = UIFactory::CreateImage("Block", root.transform(), Color(0.05f, 0.06f, 0.08f, 0.85f), {700.f, 64.f},
                                          Sprite::RoundedBox(12));
    block->type = ImageType::Sliced;
    row->blockText = Label(block->transform(), "", 20, {660.f, 40.f}, {0.f, 0.f}, kAccent);
    row->block = block->gameObject();
    block->gameObject()->SetActive(false);
  });

  // What stands in a deleted row's place while the list closes the gap.
  TemplateRegistry::Register("ui/RowCollapse", [](GameObject& root) {
    // Has no image or text, so it takes up room in the list without drawing anything; the layout
    // element and RectFade are there for its size.
    root.AddComponent<RectTransform>();
    root.AddComponent<LayoutElement>();
    root.AddComponent<RectFade>();
  });
}

CreateMenu* BuildCreatePanel(Transform* root) {
  Fade* panel = Panel(root, "CreateGame", {520.f, 300.f});
  panel->closeble = true;
  GameObject* object = panel->gameObject();
  Label(object->transform(), "Name your world", 32, {460.f, 50.f}, {0.f, 100.f});
  auto* menu = object->AddComponent<CreateMenu>();
  menu->GameNameInput = UIFactory::CreateInputField("Name", object->transform(), "World name", {420.f, 50.f});
  // Typed names stop at 64 characters; this limits the input field only, not names that reach a
  // save in another way.
  menu->GameNameInput->characterLimit = 64;
  menu->GameNameInput->GetComponent<RectTransform>()->SetAnchoredPosition({0.f, 20.f});
  // GameName is the field's own text object, not a second label, so the menu sees what is
  // displayed there.
  menu->GameName = menu->GameNameInput->textComponent;
  ButtonAt(object->transform(), "Create", {110.f, -90.f}, {190.f, 56.f}, kAccent)
      ->onClick.AddPersistentListener([menu] { menu->OnCreateClicked(); }, menu);
  ButtonAt(object->transform(), "Back", {-110.f, -90.f}, {190.f, 56.f})
      ->onClick.AddPersistentListener([menu] { menu->OnBackClicked(); }, menu);
  object->SetActive(false);
  return menu;
}

// Makes the window with its list, then the two dialogs over it. Later children are drawn over
// earlier ones, so the order shade, confirmation, warning is what puts the dialogs in front of the
// list.
SlotsMenu* BuildSlotsMenu(Transform* root, GameObject* startPanel) {
  Fade* panel = Panel(root, "SavedWorlds", {780.f, 560.f});
  panel->closeble = true;
  GameObject* object = panel->gameObject();
  Label(object->transform(), "Saved worlds", 34, {600.f, 50.f}, {0.f, 240.f});
  ScrollRect* scroll = UIFactory::CreateScrollView("Scroll", object->transform(), {720.f, 400.f});
  scroll->GetComponent<RectTransform>()->SetAnchoredPosition({0.f, -5.f});
  if (auto* back = scroll->GetComponent<Image>()) back->SetColor(Color(0.1f, 0.12f, 0.16f, 1.f));
  RectTransform* content = scroll->content.get();
  auto* rows = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  rows->spacing = 8.f;
  rows->childControlHeight = false;
  rows->childForceExpandHeight = false;
  auto* fit = content->gameObject()->AddComponent<ContentSizeFitter>();
  // The content grows with its rows, which gives the scroll view its range. Five rows of 64 with
  // gaps of 8 need 352 and fit the 400 high view; six need 424 and scroll.
  fit->verticalFit = FitMode::PreferredSize;
  // The notice is a child of the content like any row, so the layout places it, and the menu gets
  // it as EmptyRow to show or hide.
  Text* empty = Label(content->transform(), "No saved worlds yet", 24, {700.f, 60.f}, {0.f, 0.f}, kMuted);
  empty->gameObject()->SetName("Empty");
  empty->gameObject()->AddComponent<LayoutElement>()->preferredHeightValue = 60.f;

  auto* menu = object->AddComponent<SlotsMenu>();
  menu->SlotPrefab = Template{"ui/SlotRow"};
  menu->fadeObjectPrefab = Template{"ui/RowCollapse"};
  menu->Content = content->transform();
  menu->ScrollRect = scroll;
  menu->EmptyRow = empty->gameObject();
  menu->LoadOrNewCanvas = startPanel;
  ButtonAt(object->transform(), "Back", {0.f, -245.f}, {200.f, 44.f})
      ->onClick.AddPersistentListener([menu] { menu->OnBackClicked(); }, menu);

  // The delete confirmation over a shade.
  Image* dark = UIFactory::CreateImage("DarkPanel", object->transform(), Color(0.f, 0.f, 0.f, 0.6f), {780.f, 560.f});
  menu->DarkPanel = dark->gameObject();
  Fade* confirm = Panel(object->transform(), "ConfirmDelete", {420.f, 200.f});
  menu->ConfirmDeletePopup = confirm->gameObject();
  Label(confirm->transform(), "Delete this world?", 28, {380.f, 50.f}, {0.f, 45.f});
  GameObject* confirmObject = confirm->gameObject();
  GameObject* darkObject = dark->gameObject();
  // Closes the confirmation and the shade together; both buttons share it so that neither is left
  // behind. It holds plain pointers, which works because both objects are children of the menu's
  // own window.
  auto hide = [confirmObject, darkObject] {
    confirmObject->SetActive(false);
    darkObject->SetActive(false);
  };
  ButtonAt(confirm->transform(), "Delete", {95.f, -45.f}, {160.f, 50.f}, kAccent)
      ->onClick.AddPersistentListener(
          [menu, hide] {
            menu->OnConfirmDeleteClicked();
            hide();
          },
          menu);
  ButtonAt(confirm->transform(), "Cancel", {-95.f, -45.f}, {160.f, 50.f})->onClick.AddPersistentListener(hide, menu);
  confirmObject->SetActive(false);
  darkObject->SetActive(false);

  // The warning of a world whose map was replaced.
  Fade* warning = Panel(object->transform(), "MapWarning", {560.f, 280.f});
  menu->warningWindow = warning;
  menu->warningText = Label(warning->transform(), "", 22, {500.f, 150.f}, {0.f, 40.f});
  // Cancel gets its action here, while Continue is passed to the menu with no listener attached.
  menu->warningContinueButton = ButtonAt(warning->transform(), "Continue", {95.f, -95.f}, {160.f, 50.f}, kAccent);
  ButtonAt(warning->transform(), "Cancel", {-95.f, -95.f}, {160.f, 50.f})
      ->onClick.AddPersistentListener([warning] { warning->Close(); }, warning);
  warning->gameObject()->SetActive(false);
  object->SetActive(false);
  return menu;
}

}  // namespace

void BlueprintContent::Register() { RegisterTemplates(); }

// The world list is searched for with inactive objects included, since a closed menu would
// otherwise be missed. If there is none, the new-world panel is still made but not linked, and the
// New world button stops after NewGame.
void BlueprintContent::BuildTitleMenus(Transform* root, Fade* startPanel, LoadOrNewMenu* newOrLoad) {
  SelectWorldMenu* worlds = FindObjectOfType<SelectWorldMenu>(true);
  CreateMenu* create = BuildCreatePanel(root);
  if (worlds) worlds->createGameFade = create->GetComponent<Fade>();
  SlotsMenu* slots = BuildSlotsMenu(root, startPanel->gameObject());

  // Kept as Ref and tested on each click, because the button may be pressed long after this
  // function has returned.
  Ref<LoadOrNewMenu> nl(newOrLoad);
  Ref<SelectWorldMenu> list(worlds);
  ButtonAt(startPanel->transform(), "New world", {0.f, 40.f}, {360.f, 64.f}, kAccent)
      ->onClick.AddPersistentListener(
          [nl, list] {
            if (nl) nl->NewGame();
            if (!list) return;
            list->gameObject()->SetActive(true);
            if (Fade* fade = list->GetComponent<Fade>()) fade->Open();
          },
          newOrLoad);
  // BuildSlotsMenu leaves its window inactive and the button makes no SetActive call, so showing
  // it rests on Open.
  Fade* slotsFade = slots->GetComponent<Fade>();
  ButtonAt(startPanel->transform(), "Load world", {0.f, -35.f}, {360.f, 56.f})
      ->onClick.AddPersistentListener([slotsFade] { slotsFade->Open(); }, slotsFade);
}

// The SaveLoadManager is made before the HUD is tested, so a scene without a HUD still gets one.
// Each panel is then handled by itself, and a missing one skips only its own part.
void BlueprintContent::BuildHud(InterfaceManager* hud) {
  GameObject::Create("SaveLoadManager")->AddComponent<SaveLoadManager>();
  if (!hud) return;
  if (Fade* load = hud->controllerLoadFade.get()) {
    RectTransform* list = UIFactory::CreateElement("Blueprints", load->transform(), {600.f, 300.f});
    list->SetAnchoredPosition({0.f, 0.f});
    auto* grid = list->gameObject()->AddComponent<GridLayoutGroup>();
    // Four cells of 136 with three gaps of 12 take 580 of the 600 width; a fifth would need 728
    // and goes to the next row.
    grid->cellSize = {136.f, 190.f};
    grid->spacing = {12.f, 12.f};
    auto* window = load->gameObject()->AddComponent<BlueprintsWindow>();
    window->blueprintPrefab = Template{"ui/BlueprintEntry"};
    window->blueprintsParent = list->transform();
  }
  if (Fade* pause = hud->pauseFade.get()) {
    // A taller panel: the title and the way out move apart, the save row goes above the way out.
    if (auto* rect = pause->GetComponent<RectTransform>()) {
      // In a centred panel the extra 50 moves each edge out by 25. The title goes up by the same
      // 25 and keeps its distance to the top, while the way out goes down 36 and so clears room
      // for the new row.
      rect->SetSizeDelta(rect->sizeDelta() + Vector2(0.f, 50.f));
      rect->SetAnchoredPosition(rect->anchoredPosition() + Vector2(0.f, 22.f));
    }
    for (int i = 0; i < pause->transform()->childCount(); ++i) {
      auto* child = pause->transform()->GetChild(i)->GetComponent<RectTransform>();
      if (!child) continue;
      const Text* text = child->GetComponent<Text>();
      // The way out is known by its object name and the title by its exact text, so renaming
      // ToTitle or translating Paused would leave that child where it was.
      if (child->gameObject()->name() == "ToTitle")
        child->SetAnchoredPosition(child->anchoredPosition() - Vector2(0.f, 36.f));
      else if (text && text->text() == "Paused")
        child->SetAnchoredPosition(child->anchoredPosition() + Vector2(0.f, 25.f));
    }
    Ref<InterfaceManager> h(hud);
    const struct {
      const char* label;
      float x;
      void (InterfaceManager::*call)();
    } row[] = {{"Save world", -122.f, &InterfaceManager::Save},
               {"Save machine", 0.f, &InterfaceManager::CallSave},
               {"Blueprints", 122.f, &InterfaceManager::CallLoad}};
    for (const auto& b : row) {
      // Buttons 116 wide at -122, 0 and 122 leave gaps of 6 and fill -180 to 180.
      Button* button = ButtonAt(pause->transform(), b.label, {b.x, -209.f}, {116.f, 34.f});
      if (Text* label = UIFactory::LabelOf(button)) label->fontSize = 16;
      // The member pointer is copied into the closure, since the row array is gone by the time a
      // button is clicked. The HUD is tested again on the click.
      button->onClick.AddPersistentListener(
          [h, call = b.call] {
            if (h) (h.get()->*call)();
          },
          hud);
    }
  }
}

}  // namespace game
