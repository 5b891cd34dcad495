/*
 * Tests the tutorial's bookkeeping on small hand-built worlds, without loading a scene. MakeScene
 * supplies the bootstrap and HUD slots that the tutorial waits for, Make adds a two-step tutorial
 * and runs one frame, and the tests then report actions and read back indices, pending tasks and
 * preferences. Order matters throughout: objects are created inactive, filled in and then
 * activated, because activation is what lets the component start with its steps in place. State
 * that outlives a test, namely the instance and the link hooks, is reset in TearDown.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "game/construction/Root.h"
#include "game/construction/TerrainRootProxy.h"
#include "game/items/Catalogue.h"
#include "game/items/InventoryPopup.h"
#include "game/items/Item.h"
#include "game/items/ItemsLinks.h"
#include "game/items/ProductsManager.h"
#include "game/items/QuickAccessSlots.h"
#include "game/player/PlayerLinks.h"
#include "game/services/HighlightOnEnable.h"
#include "game/services/Tutorial.h"
#include "game/shell/DependencyInjector.h"
#include "game/shell/InterfaceManager.h"
#include "game/shell/ShellLinks.h"
#include "tests/game/services/ServicesFixture.h"

using namespace engine;
using namespace game;

namespace {

class TutorialTest : public services_test::ServicesWorld {
 protected:
  void TearDown() override {
    // The instance and the hooks are static, so they are emptied before the world goes; a later
    // call would otherwise reach a destroyed tutorial.
    Tutorial::Instance = nullptr;
    ShellLinks::tutorialAction = {};
    ItemsLinks::tutorialItems = {};
    ServicesWorld::TearDown();
  }

  // What the tutorial waits for in a game scene: the bootstrap and the HUD's quick-access slots.
  void MakeScene() {
    // Makes repeated calls harmless: Make calls this too, and a test may have set the scene up
    // already.
    if (DependencyInjector::Instance) return;
    GameObject::Create("DependencyInjector")->AddComponent<DependencyInjector>();
    GameObject* hudObject = GameObject::Create("HUD");
    // Kept inactive until the popup and its slots are attached, so the HUD does not start half
    // filled.
    hudObject->SetActive(false);
    auto* hud = hudObject->AddComponent<Brassmoth::Interface::InterfaceManager>();
    auto* popup = GameObject::Create("Inventory")->AddComponent<InventoryPopup>();
    popup->QuickAccess = std::make_shared<QuickAccessSlots>();
    hud->InventoryPopup = popup;
    hudObject->SetActive(true);
  }
  // Valid only after MakeScene, as it follows the HUD, popup and slots without checking them.
  QuickAccessSlots& Slots() { return *Brassmoth::Interface::InterfaceManager::Instance->InventoryPopup->QuickAccess; }

  // Two steps in one world: three builds then a delete; then opening the shop.
  Tutorial* Make(std::vector<std::string> available = {}) {
    MakeScene();
    PlayerPrefs::SetInt("Tutorial", 1);
    auto* go = GameObject::Create("hud");
    go->SetActive(false);
    auto* t = go->AddComponent<Tutorial>();
    // Qualified because inside the fixture a bare Step names the method that runs frames, not the
    // tutorial's type.
    game::Step build{"Build", "", {}, std::move(available)};
    build.substeps.push_back(Substep{"T.Place", {}, {}, {"Build", "Build", "Build"}, "Nice", 0.f});
    build.substeps.push_back(Substep{"T.Delete", {}, {}, {"Delete"}, "Good", 0.5f});
    game::Step shop{"Shop", "", {}, {}};
    shop.substeps.push_back(Substep{"T.Shop", {}, {}, {"OpenShop", "Buy_nothing"}, "Done", 0.f});
    t->steps = {build, shop};
    go->SetActive(true);
    // One frame is enough for the tutorial to find the scene ready and start its first substep, so
    // callers can report actions straight away.
    Step();
    return t;
  }
};

// Both numbers follow the rule: 3 becomes 03 and 0 becomes 00, while 10, 12 and 100 stay as they
// are.
TEST_F(TutorialTest, StepNamesPadIndicesBelowTenWithOneZero) {
  EXPECT_EQ(Tutorial::StepName(3, "Build", 12, "T.Place"), "03_Build12_T.Place");
  EXPECT_EQ(Tutorial::StepName(9, "A", 100, "x"), "09_A100_x");
  EXPECT_EQ(Tutorial::StepName(10, "A", 0, "x"), "10_A00_x");
}

TEST_F(TutorialTest, OutsideTheTutorialNothingBegins) {
  // Neither the "Tutorial" preference nor the scene is set up here, so the component leaves
  // Instance unset and the link reports no tutorial.
  auto* t = GameObject::Create("hud")->AddComponent<Tutorial>();
  Step();
  EXPECT_FALSE(Tutorial::Instance);
  EXPECT_FALSE(PlayerLinks::TutorialExists());
  (void)t;
}

TEST_F(TutorialTest, ActionsAreCountedPerSubstepAndIgnoredBetweenSteps) {
  Tutorial* t = Make();
  ASSERT_EQ(Tutorial::Instance.get(), t);
  ASSERT_TRUE(PlayerLinks::TutorialExists());
  // Reports through either link and direct calls of Action count towards the same list: two arrive
  // by links here and the third directly.
  PlayerLinks::TutorialAction("Build");
  ShellLinks::TutorialAction("Build");
  EXPECT_EQ(t->substepIndex, 0) << "a name listed three times needs three reports";
  t->Action("Build");
  EXPECT_EQ(t->substepIndex, 1);
  // The praise is still shown: this report already counts for the next substep.
  t->Action("Delete");
  // The step has two substeps, so index 2 is one past the last and means that the step is
  // complete.
  EXPECT_EQ(t->substepIndex, 2);
  // One second later the next step has not begun. After two more it has, and "OpenShop" is still
  // pending there, which shows that the early report was dropped and not saved up.
  StepSeconds(1.0);
  t->Action("OpenShop");  // between steps: ignored
  StepSeconds(2.0);
  ASSERT_EQ(t->stepIndex, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("currentStep"), 1);
  EXPECT_EQ(t->pendingTasks, (std::vector<std::string>{"OpenShop", "Buy_nothing"}));
  EXPECT_TRUE(t->items.empty()) << "the catalogue does not know the item";
  EXPECT_TRUE(ItemsLinks::TutorialItems().empty());
  t->Action("OpenShop");
  t->Action("Buy_nothing");
  StepSeconds(3.0);
  EXPECT_EQ(PlayerPrefs::GetInt("TutorialSkip"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("currentStep"), 0);
}

TEST_F(TutorialTest, AMissingPreparedWorldGoesOnInTheCurrentOne) {
  Tutorial* t = Make();
  // Can be set after Make because the second step has not started yet; its world name is looked at
  // when the step begins.
  t->steps[1].fileName = "no_such_world";
  for (int i = 0; i < 3; ++i) t->Action("Build");
  t->Action("Delete");
  StepSeconds(3.0);
  EXPECT_EQ(t->stepIndex, 1);
  // Both tasks of the second step are pending, so it really started despite the world that could
  // not be loaded.
  EXPECT_EQ(t->pendingTasks.size(), 2u);
}

TEST_F(TutorialTest, ARandomPraiseIsLocalisedAndOthersShownAsTheyStand) {
  Tutorial* t = Make();
  t->onTaskCompleteText = GameObject::Create("praise")->AddComponent<Text>();
  // With a single entry the random choice has one possible outcome, which keeps the test
  // repeatable.
  t->onCompleteReplics = {"praise.one"};
  // This marker asks for a praise drawn from onCompleteReplics, and the drawn entry is a
  // localisation key. "Good" in the second substep is no marker, so it is shown literally.
  t->steps[0].substeps[0].onCompleteReplic = "/r";
  for (int i = 0; i < 3; ++i) t->Action("Build");
  EXPECT_EQ(t->onTaskCompleteText->text(), Localization::Get("praise.one"));
  t->Action("Delete");
  EXPECT_EQ(t->onTaskCompleteText->text(), "Good");
}

TEST_F(TutorialTest, ItemsHiddenForAStepReturnWhenTheTutorialIsDisabled) {
  // The products must exist before Make, since the first step hides items as it starts. Its list
  // names only "block", so "lamp" gets hidden.
  auto* products = GameObject::Create("products")->AddComponent<ProductsManager>();
  Catalogue catalogue;
  CatalogueEntry block, lamp;
  block.id = "block";
  lamp.id = "lamp";
  catalogue.items = {block, lamp};
  products->Build(catalogue);
  Tutorial* t = Make({"block"});
  EXPECT_FALSE(products->GetItem("block")->hidden);
  EXPECT_TRUE(products->GetItem("lamp")->hidden);
  // Disabling in the middle of a step has to undo the hiding too, or the lamp would stay hidden
  // with no tutorial left to bring it back.
  t->gameObject()->SetActive(false);
  EXPECT_FALSE(products->GetItem("lamp")->hidden);
  EXPECT_TRUE(t->hiddenItems.empty());
}

TEST_F(TutorialTest, TheTutorialWaitsForTheBootstrapAndTheHudSlots) {
  PlayerPrefs::SetInt("Tutorial", 1);
  auto* go = GameObject::Create("hud");
  go->SetActive(false);
  auto* t = go->AddComponent<Tutorial>();
  game::Step only{"Only", "", {}, {}};
  only.substeps.push_back(Substep{"T.Move", {}, {}, {"Move"}, "Nice", 0.f});
  t->steps = {only};
  go->SetActive(true);
  // The preference is set and the component is active, but without the bootstrap and slots it
  // keeps waiting over several frames.
  Step(5);
  EXPECT_TRUE(t->pendingTasks.empty()) << "no substep before the scene is ready";
  MakeScene();
  Step(2);
  EXPECT_EQ(t->pendingTasks, std::vector<std::string>{"Move"});
}

// One substep's layout of the HUD: states, the hidden extras, the quick-access fill and selection.
TEST_F(TutorialTest, ASubstepSetsTheControlsAndFillsTheBar) {
  MakeScene();
  // Slots 0 to 2 will be overwritten by the substep's three entries; "wire" in slot 3 lies beyond
  // them.
  Slots().slots = {"block", "lamp", "", "wire", "", "", "", "", "", ""};
  PlayerPrefs::SetInt("Tutorial", 1);
  auto* go = GameObject::Create("tutorial");
  go->SetActive(false);
  auto* t = go->AddComponent<Tutorial>();
  // Gives a control the image, button and highlight that the later checks read. The starting
  // visibility is chosen so that a change can be seen, such as actionButtons starting hidden.
  auto control = [](const char* name, bool active) {
    GameObject* c = GameObject::Create(name);
    c->AddComponent<Image>();
    c->AddComponent<Button>();
    c->AddComponent<HighlightOnEnable>();
    c->SetActive(active);
    return c;
  };
  t->shop = control("shop", true);
  t->jump = control("jump", true);
  t->joystick = control("joystick", true);
  t->help = control("help", true);
  t->gears = control("gears", true);
  t->actionButtons = control("actionButtons", false);
  // help is left out below, so it shows what a control gets by default: it ends up hidden.
  Substep layout{"T.Look", {}, {}, {"Look"}, "", 0.f};
  layout.shop = TutorialElementState::Active;
  layout.jump = TutorialElementState::Disable;
  layout.joystick = TutorialElementState::Legasy;
  layout.gears = TutorialElementState::Active;  // carried, never applied
  layout.actionButtons = true;
  layout.hotbarItems = {"block", "", "tube"};
  // The step takes a copy of layout, so all its fields have to be set before this point.
  t->steps = {game::Step{"Layout", "", {layout}, {}}};
  go->SetActive(true);  // the preparation hides the extras
  // Checked before any frame has run: activation alone hides these two, and the substep brings the
  // shop back later.
  EXPECT_FALSE(t->shop->activeSelf());
  EXPECT_FALSE(t->jump->activeSelf());
  Step(2);

  EXPECT_TRUE(t->shop->activeSelf());
  EXPECT_TRUE(t->shop->GetComponent<Button>()->interactable());
  EXPECT_TRUE(t->shop->GetComponent<HighlightOnEnable>()->pulsing());
  EXPECT_FALSE(t->jump->activeSelf()) << "Disable greys out without showing";
  EXPECT_FALSE(t->jump->GetComponent<Button>()->interactable());
  EXPECT_TRUE(t->joystick->activeSelf()) << "Legasy leaves the object as it is";
  EXPECT_FALSE(t->joystick->GetComponent<HighlightOnEnable>()->pulsing());
  EXPECT_FALSE(t->help->activeSelf()) << "Deactive hides";
  EXPECT_FALSE(t->gears->activeSelf());
  EXPECT_TRUE(t->actionButtons->activeSelf());
  EXPECT_EQ(Slots().slots[0], "block");
  // An empty entry is written like any other, so it clears "lamp" instead of skipping the slot.
  EXPECT_EQ(Slots().slots[1], "");
  EXPECT_EQ(Slots().slots[2], "tube");
  EXPECT_EQ(Slots().slots[3], "wire") << "slots past the list stay";
}

TEST_F(TutorialTest, BordersFenceThePlayAreaAndAZeroSizeKeepsThem) {
  Tutorial* t = Make();
  GameObject* ground = GameObject::Create("GroundRoot");
  // The ground is tagged and given its Root before the borders are made, because the walls'
  // proxies must point to it.
  ground->SetTag("Terrain");
  ground->AddComponent<Root>();
  // The walls are centred on the faces of the box and are 1 thick. On x, centre 10 and size 20
  // give 10 - 10 = 0 and 10 + 10 = 20; on y, 5 - 5 = 0 and 5 + 5 = 10; on z, 0 - 15 = -15 and 0 +
  // 15 = 15.
  t->MakeBorders(Vector3(10, 5, 0), Vector3(20, 10, 30));
  ASSERT_EQ(t->borders.size(), 6u);
  struct Wall {
    const char* name;
    Vector3 centre, size;
  } walls[] = {{"LeftBorder", {0, 5, 0}, {1, 10, 30}},      {"RightBorder", {20, 5, 0}, {1, 10, 30}},
               {"ForwardBorder", {10, 5, 15}, {20, 10, 1}}, {"BackwardBorder", {10, 5, -15}, {20, 10, 1}},
               {"TopBorder", {10, 10, 0}, {20, 1, 30}},     {"BottomBorder", {10, 0, 0}, {20, 1, 30}}};
  for (size_t i = 0; i < 6; ++i) {
    GameObject* b = t->borders[i].get();
    EXPECT_EQ(b->name(), walls[i].name);
    EXPECT_EQ(b->transform()->position(), walls[i].centre) << walls[i].name;
    EXPECT_EQ(b->GetComponent<BoxCollider>()->size(), walls[i].size) << walls[i].name;
    EXPECT_TRUE(b->CompareTag("Terrain"));
    EXPECT_EQ(b->GetComponent<TerrainRootProxy>()->Root.get(), ground);
  }
  // A substep that respawns with no size keeps the walls it found.
  Substep again{"T.Again", {}, {}, {"Jump"}, "", 0.f};
  again.respawn = true;
  // Inserted behind the running substep, so index 0 stays valid and the three builds below lead
  // into the new one.
  t->steps[0].substeps.insert(t->steps[0].substeps.begin() + 1, again);
  for (int i = 0; i < 3; ++i) t->Action("Build");
  Step();
  EXPECT_EQ(t->pendingTasks, std::vector<std::string>{"Jump"});
  EXPECT_EQ(t->borders.size(), 6u);
  // The count alone would not notice destroyed walls still listed, so one reference is checked to
  // be alive.
  EXPECT_TRUE(t->borders[0]);
}

}  // namespace
