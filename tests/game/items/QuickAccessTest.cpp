/*
 * Checks the quick access slots from both sides: the bar and row that show them, and the inventory
 * popup and preview that feed or accompany them. Tests drive the panels by calling their handlers
 * directly, then compare three things: the ids in the slot model, the ids the views show and the
 * item the build controller holds. The held item changes through a routine that takes time, so
 * tests call Switch before reading it. Tutorial actions and log lines collected by the fixture
 * show what was reported along the way.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/PlayerPrefs.h"
#include "game/items/DraggedItem.h"
#include "game/items/InventoryItemShortcut.h"
#include "game/items/InventoryItemsPack.h"
#include "game/items/ItemPreview.h"
#include "tests/game/items/ItemsTestSupport.h"

using namespace engine;
using namespace game;

namespace {

class QuickAccessTest : public items_test::ItemsTest {};

TEST_F(QuickAccessTest, TheBarShowsTheDefaultIdsAndChoosingASlotPutsItsItemInHand) {
  BuildScene();
  EXPECT_EQ(ShownIds(hud.bar->views), QuickAccessSlots::DefaultBar());
  EXPECT_EQ(ShownIds(hud.row->views), QuickAccessSlots::DefaultBar());
  EXPECT_EQ(hud.bar->SelectedIndex, 0);
  Switch();
  EXPECT_EQ(controller->SelectedTool()->id, "block.yellow");

  hud.bar->OnButtonClicked(1);
  Switch();
  EXPECT_EQ(controller->SelectedTool()->id, "tool.controller");
  // Searched for rather than compared with the last entry, since other actions may be recorded
  // around it.
  EXPECT_NE(std::find(actions.begin(), actions.end(), "Select_tool.controller"), actions.end());
  hud.bar->OnButtonClicked(9);
  Switch();
  EXPECT_EQ(controller->SelectedTool()->id, "bearing");
  EXPECT_EQ(hud.bar->SelectedIndex, 9);
  EXPECT_TRUE(hud.bar->views[9]->highlight->gameObject()->activeSelf());
  EXPECT_FALSE(hud.bar->views[1]->highlight->gameObject()->activeSelf());

  // Choosing the selected slot again, or a slot that does not exist, changes nothing.
  hud.bar->OnButtonClicked(9);
  hud.bar->OnButtonClicked(10);
  hud.bar->OnButtonClicked(-1);
  // The field is empty again once a switch has finished, so it is read straight after the clicks,
  // with no step in between that could hide a switch.
  EXPECT_FALSE(controller->changeRoutine) << "no switch started";
  // A click on the slot's button chooses it too.
  hud.bar->views[2]->button->Press();
  Switch();
  EXPECT_EQ(controller->SelectedTool()->id, "tool.connector");
}

TEST_F(QuickAccessTest, ReInitLeavesTenViewsPerPanelShowingTheRestoredIds) {
  BuildScene();
  hud.bar->OnButtonClicked(4);
  // A restored world writes the slots straight into the model.
  const std::vector<std::string> restored = {"tnt", "", "tool.paint", "engine", "", "", "", "", "", "wheel"};
  // These writes raise no slot event, so only the Init calls below can bring the new ids into the
  // views.
  for (int i = 0; i < 10; ++i) slots->slots[i] = restored[i];
  // Two passes show that Init replaces the views instead of adding to them; piling up would give
  // more than ten.
  for (int pass = 0; pass < 2; ++pass) {
    hud.bar->Init();
    hud.row->Init();
  }
  Switch();
  EXPECT_EQ(hud.bar->views.size(), 10u);
  EXPECT_EQ(hud.row->views.size(), 10u);
  // The views list alone could hold ten while older slot objects still hang under the panel, so
  // the children are counted too, inactive ones included.
  EXPECT_EQ(hud.bar->GetComponentsInChildren<QuickAccessSlot>(true).size(), 10u);
  EXPECT_EQ(hud.row->GetComponentsInChildren<QuickAccessSlot>(true).size(), 10u);
  EXPECT_EQ(ShownIds(hud.bar->views), restored);
  EXPECT_EQ(ShownIds(hud.row->views), restored);
  // Slot 4 was selected before; Init goes back to slot 0, which now holds "tnt".
  EXPECT_EQ(hud.bar->SelectedIndex, 0);
  EXPECT_EQ(controller->SelectedTool()->id, "tnt");

  // An empty first slot gives the empty hand.
  slots->slots[0] = "";
  hud.bar->Init();
  Switch();
  EXPECT_EQ(controller->SelectedTool(), nothing);

  // A model replaced by a shorter list still gives ten views, the missing slots empty.
  slots->slots = {"engine"};
  hud.bar->Init();
  hud.row->Init();
  EXPECT_EQ(hud.bar->views.size(), 10u);
  EXPECT_EQ(hud.bar->views[0]->shownId, "engine");
  EXPECT_EQ(hud.bar->views[9]->shownId, "");
  // Slot 9 lies beyond the one-element model but still has a view, so choosing it acts like
  // choosing an empty slot.
  hud.bar->OnButtonClicked(9);
  Switch();
  EXPECT_EQ(controller->SelectedTool(), nothing);
  // Writing past the end grows the model: from one id to ten, with "tnt" in the last place.
  slots->SetItem("tnt", 9);
  EXPECT_EQ(slots->slots.size(), 10u);
}

TEST_F(QuickAccessTest, AddingOrRemovingTheSelectedSlotSwitchesTheHandAndOthersOnlyRefresh) {
  BuildScene();
  hud.bar->OnButtonClicked(3);
  Switch();
  ASSERT_EQ(controller->SelectedTool()->id, "suspansion");
  slots->SetItem("tnt", 6);
  // Slot 3 is selected and slot 6 was changed, so both panels refresh while the hand is left
  // alone. Read before any step, so a started switch would still be visible.
  EXPECT_FALSE(controller->changeRoutine) << "another slot";
  EXPECT_EQ(hud.bar->views[6]->shownId, "tnt");
  EXPECT_EQ(hud.row->views[6]->shownId, "tnt");
  // From here on the selected slot itself changes: removing its id empties the hand, and filling
  // it again puts the new item there without another click.
  slots->RemoveAt(3);
  Switch();
  EXPECT_EQ(controller->SelectedTool(), nothing);
  slots->SetItem("engine", 3);
  Switch();
  EXPECT_EQ(controller->SelectedTool()->id, "engine");
  // Standing up from a seat re-applies the current selection.
  controller->selectedItem = nullptr;
  hud.bar->UpdateSelection(nullptr);
  Switch();
  EXPECT_EQ(controller->SelectedTool()->id, "engine");
  EXPECT_EQ(hud.bar->SelectedIndex, 3);
  // Bad slot numbers from a caller are refused with a log line.
  slots->SetItem("tnt", 10);
  slots->RemoveAt(-1);
  EXPECT_TRUE(Logged("no slot 10"));
}

TEST_F(QuickAccessTest, CountsOnTheBarFollowTheStoredCount) {
  BuildScene({"tnt", "block.yellow", "", "", "", "", "", "", "", ""});
  // The count changes on the item, not through a slot event, and the text is read after one step.
  products->GetInventoryItem("tnt")->SetCount(12);
  Step();
  EXPECT_EQ(hud.bar->views[0]->countText->text(), "12");
  EXPECT_EQ(hud.bar->views[1]->countText->text(), "") << "uncountable";
}

class InventoryPopupTest : public items_test::ItemsTest {};

TEST_F(InventoryPopupTest, FillsThreeEntriesAFrameSkippingHiddenOnesAndCountsPacks) {
  // Created ahead of BuildScene, because the hidden flag has to be set before BuildScene chooses
  // which items go into the inventory.
  products = Products();
  products->GetInventoryItem("tnt")->hidden = true;
  BuildScene();
  // BuildScene left hidden items out of the inventory; put one in to see the popup skip it.
  inventory->Add(products->GetInventoryItem("tnt"));
  // Starts the filling over. The first three entries exist as soon as Init returns, and the rest
  // follow three a frame, so the 100 steps below have room for about 300.
  hud.popup->Init();
  EXPECT_EQ(hud.popup->entries.size(), 3u);
  Step(100);
  EXPECT_FALSE(hud.popup->filling());
  // One less than the inventory, for the hidden "tnt" added above.
  EXPECT_EQ(hud.popup->entries.size(), inventory->items.size() - 1);
  for (auto& e : hud.popup->entries) EXPECT_NE(e->item->id, "tnt");
  int packs = 0;
  for (auto& i : inventory->items) packs += dynamic_cast<InventoryItemsPack*>(i.get()) != nullptr;
  EXPECT_GT(packs, 0);
  EXPECT_EQ(hud.popup->packsCount, packs);
}

TEST_F(InventoryPopupTest, OpeningAndClosingLogReportAndShowTheWornHat) {
  BuildScene();
  PlayerPrefs::SetString("_hat", "hat.cap");
  std::vector<std::string> previewed;
  Customisation::OnSkinPreview.Subscribe([&](Item* i) { previewed.push_back(i->id); });
  EXPECT_TRUE(Logged("Hide Banner - Close Inventory")) << "on start";
  // Cleared because the closing line was already logged at start; without this the check after
  // Close would pass even if Close logged nothing.
  logs.clear();
  actions.clear();
  hud.popup->ShowPopup();
  EXPECT_TRUE(hud.popup->isOpen());
  EXPECT_TRUE(Logged("Show Banner - Open Inventory"));
  // The window's own fade reports its opening beside the inventory's action.
  EXPECT_EQ(actions, (std::vector<std::string>{"OpenWindowInventory", "OpenInventory"}));
  EXPECT_EQ(previewed, std::vector<std::string>{"hat.cap"});
  hud.popup->Close();
  EXPECT_FALSE(hud.popup->isOpen());
  EXPECT_TRUE(Logged("Hide Banner - Close Inventory"));
  EXPECT_NE(std::find(actions.begin(), actions.end(), "CloseInventory"), actions.end());
}

TEST_F(InventoryPopupTest, ADoubleClickPutsTheEntryIntoTheSelectedSlot) {
  BuildScene();
  Step(50);
  // A double click has no slot of its own to aim at; it fills whichever slot the bar has selected,
  // here 5.
  hud.bar->OnButtonClicked(5);
  InventoryItem* engineItem = products->GetInventoryItem("engine");
  InventoryItem* tnt = products->GetInventoryItem("tnt");
  struct Case {
    InventoryItem* item;
    double gap;
    bool placed;
    const char* what;
  };
  // The time allowed between clicks lies somewhere from 0.2 to 0.8 seconds. The third case is
  // quick enough but is refused because none of that item are left.
  const Case cases[] = {{engineItem, 0.2, true, "quick second click"},
                        {engineItem, 0.8, false, "too slow"},
                        {tnt, 0.2, false, "count 0"}};
  for (const Case& c : cases) {
    slots->slots[5] = "";
    hud.popup->OnEntryClicked(c.item);
    StepSeconds(c.gap);
    hud.popup->OnEntryClicked(c.item);
    EXPECT_EQ(slots->slots[5], c.placed ? c.item->id : "") << c.what;
    // Longer than the gap already shown to be too slow, so the last click of one case cannot pair
    // with the first click of the next.
    StepSeconds(1.0);
  }
}

TEST_F(InventoryPopupTest, DroppingAnEntryOnTheRowFillsThatSlotAndTellsTheTutorial) {
  BuildScene();
  // Entries appear over several frames, and the one for "tnt" must exist before it can be looked
  // up.
  Step(50);
  InventoryItemShortcut* entry = nullptr;
  for (auto& e : hud.popup->entries)
    if (e->item->id == "tnt") entry = e.get();
  ASSERT_NE(entry, nullptr);
  PointerEventData e;
  // The drop handler gets only this event, so the dragged object named here is how it finds out
  // which entry is landing.
  e.pointerDrag = entry->gameObject();
  e.position = {300.f, 300.f};
  entry->OnBeginDrag(e);
  EXPECT_TRUE(hud.popup->dragItem->image->gameObject()->activeSelf());
  hud.row->views[7]->OnDrop(e);
  entry->OnEndDrag(e);
  EXPECT_FALSE(hud.popup->dragItem->image->gameObject()->activeSelf());
  // The count of "tnt" is 0 here as well, yet a drop places it, unlike the double click.
  EXPECT_EQ(slots->slots[7], "tnt");
  EXPECT_EQ(hud.bar->views[7]->shownId, "tnt");
  EXPECT_EQ(actions.back(), "AddToQA_tnt");
  // The HUD bar is no drop target.
  hud.bar->views[8]->OnDrop(e);
  // Dropping on the bar leaves the slot with its default id.
  EXPECT_EQ(slots->slots[8], "suspansion");
}

// Answers the showcase's "DestroyHat" the way the dummy player does.
class HatProbe : public Behaviour {
  TINKER_COMPONENT(HatProbe)
 public:
  int destroyed = 0;
  void Awake() override {
    OnMessage("DestroyHat", [this](const std::any&) { ++destroyed; });
  }
};

TEST_F(InventoryPopupTest, ThePreviewShowsHatsOnTheAvatarAndOtherItemsOnThePedestal) {
  products = Products();
  // Stands in for the engine's model, so the pedestal has something to show. The registry outlives
  // the test, which is why the path is unregistered at the end.
  TemplateRegistry::Register("blocks/engine", [](GameObject& root) { root.SetName("EngineModel"); });
  ItemPreview* preview = ItemsContent::BuildItemPreview();
  GameObject* avatar = GameObject::Create("Avatar");
  auto* probe = avatar->AddComponent<HatProbe>();
  preview->avatar = avatar;
  EXPECT_EQ(ItemPreview::Instance(), preview);
  std::vector<std::string> previewed;
  Customisation::OnSkinPreview.Subscribe([&](Item* i) { previewed.push_back(i->id); });

  preview->PreviewItem(products->GetInventoryItem("engine"), true);
  EXPECT_FALSE(avatar->activeSelf());
  EXPECT_EQ(preview->pedestal->childCount(), 1);
  EXPECT_EQ(preview->nameLabel->text(), "Engine");
  EXPECT_TRUE(preview->previewedDaily());
  // The message reaches the avatar even on a preview that ends with the avatar inactive.
  EXPECT_EQ(probe->destroyed, 1);

  preview->PreviewItem(products->GetCustomisationItem("hat.tophat"));
  // Gives the engine model time to leave the pedestal before its children are counted.
  Step();
  EXPECT_TRUE(avatar->activeSelf());
  EXPECT_EQ(previewed, std::vector<std::string>{"hat.tophat"});
  EXPECT_EQ(preview->pedestal->childCount(), 0);
  EXPECT_EQ(preview->descriptionLabel->text(), "Tall, black and proper.");
  // One message for each PreviewItem call, two so far, whether or not the item is a hat.
  EXPECT_EQ(probe->destroyed, 2);
  TemplateRegistry::Unregister("blocks/engine");
}

}  // namespace
