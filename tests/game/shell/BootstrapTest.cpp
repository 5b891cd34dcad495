/*
 * Tests how `DependencyInjector` brings a game scene to life: it waits for a player, fills the
 * build controller's `ToolsControls` by entry id, gives tools their previews, loads the inventory
 * and respawns the player. The fixture supplies the catalogue object and the ground; the scene
 * tests then call `Catalogue` and `Injector`, add a `Player` where one is needed, and step frames.
 * The bootstrap spreads its work over several frames, so the step counts between checks are part
 * of what is tested. The id table at the top needs no scene.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/construction/BuildController.h"
#include "game/construction/BuildLinks.h"
#include "game/construction/ItemPlacementTool.h"
#include "game/construction/PlacementAimer.h"
#include "game/construction/Preview.h"
#include "game/items/Catalogue.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryItem.h"
#include "game/items/ProductsManager.h"
#include "game/logic/ItemsConnector.h"
#include "game/player/PlayerBuilder.h"
#include "game/player/PlayerController.h"
#include "game/shell/DependencyInjector.h"
#include "game/shell/Fade.h"
#include "game/shell/GameSceneLinks.h"
#include "game/shell/InterfaceManager.h"
#include "game/tools/BearingPlacementTool.h"
#include "game/tools/ControllerTool.h"
#include "game/tools/ForcePushTool.h"
#include "game/tools/GravityGunTool.h"
#include "game/tools/HandTool.h"
#include "game/tools/NothingTool.h"
#include "tests/game/shell/ShellTestSupport.h"

using namespace engine;
using namespace game;

namespace {

TEST(IsTool, Table) {
  // The rows fit a case-sensitive prefix test on "tool" and "games". No separator is needed, so
  // "toolbox" passes, while "game" is one letter short and "block.tool" has the word in the wrong
  // place.
  const struct {
    const char* id;
    bool tool;
  } cases[] = {{"tool", true},       {"tool.paint", true}, {"toolbox", true},     {"games", true},
               {"games.ball", true}, {"game", false},      {"Tool.paint", false}, {"too", false},
               {"", false},          {"gam", false},       {"block.tool", false}, {"Games", false}};
  for (const auto& c : cases) EXPECT_EQ(DependencyInjector::IsTool(c.id), c.tool) << '"' << c.id << '"';
}

// A scene with a catalogue of the test's own, the bootstrap and, when asked, a local player.
class Bootstrap : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The links are static and outlive a scene, so they are reset on both sides of each test.
    GameSceneLinks::Reset();
    GameObject* catalogue = GameObject::Create("Catalogue");
    products = catalogue->AddComponent<ProductsManager>();
    // Leaves the manager empty, so the counts in the tests come only from the entries `Catalogue`
    // builds.
    products->tools.clear();
    products->inventoryItems.clear();
    GameObject* ground = GameObject::Create("Ground");
    // The box is one unit high and centred at -0.5, which puts its top face at y = 0, just below
    // the player's starting height of 1.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({50, 1, 50});
  }
  void TearDown() override {
    GameSceneLinks::Reset();
    ShellTest::TearDown();
  }
  static CatalogueEntry Entry(const std::string& id, ItemKind kind, const std::string& prefab) {
    CatalogueEntry e;
    e.id = id;
    e.kind = kind;
    e.prefab = prefab;
    return e;
  }
  // Builds `toolCount` tools whose ids and indexes run from 0, then five items: two blocks with
  // the same prefab, a hidden tube, a bearing and a pack without a prefab. With 12 tools the
  // inventory should end at 12 + 4 = 16 entries, since the hidden one is left out and the pack
  // still counts.
  void Catalogue(int toolCount) {
    game::Catalogue c;
    for (int i = 0; i < toolCount; ++i) {
      CatalogueEntry t = Entry("tool.t" + std::to_string(i), ItemKind::tool, "");
      t.section = CatalogueEntry::Section::Tool;
      t.toolIndex = i;
      c.tools.push_back(t);
    }
    c.items.push_back(Entry("block.red", ItemKind::block, "blocks/block"));
    c.items.push_back(Entry("block.blue", ItemKind::block, "blocks/block"));
    CatalogueEntry hidden = Entry("secret", ItemKind::tube, "blocks/tube");
    hidden.hidden = true;
    c.items.push_back(hidden);
    c.items.push_back(Entry("bearing", ItemKind::bearing, "blocks/bearing"));
    CatalogueEntry pack = Entry("pack.a", ItemKind::block, "");
    pack.section = CatalogueEntry::Section::Pack;
    c.items.push_back(pack);
    products->Build(c);
  }
  // Makes the bootstrap with ghosts for "block" and "bearing" only. There is none for the tube,
  // which is what makes the failed preview lookup possible in a later test.
  DependencyInjector* Injector() {
    GameObject* go = GameObject::Create("DependencyInjector");
    auto* d = go->AddComponent<DependencyInjector>();
    GameObject* previews = GameObject::Create("Previews");
    // Each ghost keeps its Preview on an inner object, the way placement ghosts are made.
    for (const char* name : {"block", "bearing"}) {
      GameObject* ghost = GameObject::Create(name);
      ghost->transform()->SetParent(previews->transform(), false);
      GameObject* inner = GameObject::Create("Check");
      inner->transform()->SetParent(ghost->transform(), false);
      inner->AddComponent<Preview>();
    }
    d->previewsList = previews->transform();
    return d;
  }
  PlayerController* Player() {
    GameObject* p = GameObject::Create("Player");
    p->transform()->SetPosition({0, 1, 0});
    BuildPlayerObject(*p, false);
    return p->GetComponent<PlayerController>();
  }
  ProductsManager* products = nullptr;
};

// Follows the bootstrap frame by frame: ten frames without a player change nothing, one frame with
// a player is still too early, and two more complete the injection.
TEST_F(Bootstrap, NothingIsInjectedBeforeThePlayerAndAHiddenEntryNeverArrives) {
  Catalogue(12);
  DependencyInjector* d = Injector();
  Step(10);
  EXPECT_FALSE(d->injected);
  EXPECT_EQ(d->inventory, nullptr);
  Player();
  Step(1);
  EXPECT_FALSE(d->injected);
  // The build controller holds its step while the bootstrap exists and has not injected.
  EXPECT_TRUE(BuildLinks::InjectorExists());
  EXPECT_FALSE(BuildLinks::injectorInjected());
  // A lower count would check too early, since injection is not done one frame after the player
  // appears.
  Step(2);
  EXPECT_TRUE(d->injected);
  EXPECT_TRUE(BuildLinks::injectorInjected());
  BuildController* bc = BuildController::Local();
  ASSERT_NE(bc, nullptr);
  // 12 + 1 = 13 also shows that the item tools are not there yet; they are looked up only after
  // the further frames below.
  EXPECT_EQ(bc->ToolsControls.size(), 13u) << "twelve hand tools and the empty hand, before the placement tools";
  for (int i = 0; i < 12; ++i)
    EXPECT_NE(dynamic_cast<HandTool*>(bc->ToolsControls.at("tool.t" + std::to_string(i)).get()), nullptr) << i;
  EXPECT_NE(dynamic_cast<NothingTool*>(bc->ToolsControls.at("nothing").get()), nullptr);
  // The named slots are not separate tools. They share the objects stored under indexes 2, 0 and
  // 4, so a tool reached either way has the same state.
  EXPECT_EQ(bc->controllerToolControl, bc->ToolsControls.at("tool.t2"));
  EXPECT_EQ(bc->gravityDestroyerControl, bc->ToolsControls.at("tool.t0"));
  EXPECT_EQ(bc->flowerGunControl, bc->ToolsControls.at("tool.t4"));
  auto* gravity = dynamic_cast<GravityGunTool*>(bc->gravityDestroyerControl.get());
  ASSERT_NE(gravity, nullptr);
  EXPECT_EQ(gravity->injector, d);
  // Tools differ in what they are handed: this one gets both the injector and a camera, while the
  // controller tool below gets a look transform and neither of those.
  EXPECT_TRUE(gravity->cameraTransform);
  auto* controller = dynamic_cast<ControllerTool*>(bc->controllerToolControl.get());
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->lookTransform);
  EXPECT_FALSE(controller->cameraTransform) << "it aims with its own camera reference";
  EXPECT_EQ(controller->injector, nullptr);
  auto* push = dynamic_cast<ForcePushTool*>(bc->ToolsControls.at("tool.t9").get());
  ASSERT_NE(push, nullptr);
  EXPECT_EQ(push->injector, d);
  auto* wire = static_cast<HandTool*>(bc->ToolsControls.at("tool.t1").get());
  EXPECT_EQ(wire->injector, nullptr) << "the wire tool aims with its own camera";
  EXPECT_TRUE(d->_itemsConnector) << "a scene without a wire-rule table gets one";
  EXPECT_EQ(d->_itemsConnector.get(), ItemsConnector::Instance.get());
  // The inventory and the placement tools arrive over later frames, so everything after this line
  // depends on these steps.
  Step(20);
  EXPECT_FALSE(d->itemsLoading);
  EXPECT_FALSE(d->loadingInventory);
  std::vector<std::string> ids;
  for (auto& i : d->inventory->items) ids.push_back(i->indificator());
  // Twelve tools, two blocks, the bearing and the pack.
  EXPECT_EQ(ids.size(), 12u + 4u);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "secret"), 0);
  EXPECT_FALSE(bc->ToolsControls.count("secret"));
  EXPECT_FALSE(bc->ToolsControls.count("pack.a")) << "a pack is counted, not made a tool";
  // Two block colours share the one "block" ghost; the bearing has its own.
  auto* red = dynamic_cast<ItemPlacementTool*>(bc->ToolsControls.at("block.red").get());
  auto* blue = dynamic_cast<ItemPlacementTool*>(bc->ToolsControls.at("block.blue").get());
  auto* bearing = dynamic_cast<BearingPlacementTool*>(bc->ToolsControls.at("bearing").get());
  ASSERT_TRUE(red && blue && bearing) << "bearings have a placement tool of their own";
  ASSERT_TRUE(red->preview);
  // `preview` is the component on the inner "Check" object, so the ghost's own name is found one
  // level up.
  EXPECT_EQ(red->preview->transform()->parent()->gameObject()->name(), "block");
  // One shared ghost means that the two block tools do not hold independent preview state.
  EXPECT_EQ(red->preview.get(), blue->preview.get());
  ASSERT_TRUE(bearing->ghost);
  EXPECT_EQ(bearing->ghost->name(), "bearing");
  EXPECT_EQ(bearing->prefabPath, "blocks/bearing");
  ASSERT_TRUE(bearing->logic);
  // The tool and its placement logic must point at the same ghost, or one would move an object
  // that the other does not check.
  EXPECT_EQ(bearing->logic->ghost.get(), bearing->ghost.get());
  EXPECT_EQ(red->prefabPath, "blocks/block");
  EXPECT_EQ(red->item.get(), products->GetInventoryItem("block.red"));
  EXPECT_EQ(red->buildController.get(), bc);
  ASSERT_TRUE(red->logic);
  // The logic points back to its tool, so the pair has to be wired in both directions.
  EXPECT_EQ(red->logic->tool, red);
  EXPECT_EQ(red->logic->preview.get(), red->preview.get());
}

// With five tools the catalogue holds indexes 0 to 4. The missing index ends tool creation with a
// log entry, and the later stages carry on.
TEST_F(Bootstrap, ACatalogueShortOfToolsStopsAtTheFirstMissingIndexAndTheRestStillRuns) {
  Catalogue(5);
  DependencyInjector* d = Injector();
  Player();
  Step(30);
  ASSERT_TRUE(d->injected);
  EXPECT_TRUE(Logged("no tool entry 5")) << "entries 1, 2, 0, 3, 4 are made; 5 is the first missing";
  BuildController* bc = BuildController::Local();
  int hand = 0;
  // The map holds other kinds of tool as well, so the cast picks out the hand tools instead of
  // relying on the size of the map.
  for (auto& [key, tool] : bc->ToolsControls)
    if (dynamic_cast<HandTool*>(tool.get())) ++hand;
  EXPECT_EQ(hand, 5);
  EXPECT_FALSE(d->loadingInventory) << "the inventory and the bar still come";
  // The shortage has to be reported as an ordinary message, not as an exception.
  EXPECT_EQ(CountLogs(LogType::Exception), 0);
}

TEST_F(Bootstrap, DestroyedGhostIsDroppedBeforeTheSearch) {
  Catalogue(12);
  DependencyInjector* d = Injector();
  InventoryItem* red = products->GetInventoryItem("block.red");
  // Carries the same name as the real ghost, so a search that still considered destroyed entries
  // could pick it.
  GameObject* stale = GameObject::Create("block");
  d->previews.emplace_back(stale);
  Object::Destroy(stale);
  // Gives the destruction a frame to take effect before the lookup. There is no player, so the
  // bootstrap does not inject meanwhile.
  Step(1);
  GameObject* ghost = d->GetPreview(red);
  ASSERT_NE(ghost, nullptr);
  // The parent proves that the result came from the scene's list and not from the stale entry.
  EXPECT_EQ(ghost->transform()->parent(), d->previewsList.get());
  // The dead entry is gone, and the ghost just found was not added in its place.
  EXPECT_TRUE(d->previews.empty());
  EXPECT_EQ(d->GetPreview(products->GetInventoryItem("secret")), nullptr);
  EXPECT_TRUE(Logged("secret not founded"));
}

// Timeline: the first request comes at 0 s, the second at 0.5 s is ignored because a respawn is
// running, and by 1.2 s the routine has ended, so a third request is accepted.
TEST_F(Bootstrap, TwoRespawnsWithinASecondRespawnOnceBehindTheBlackScreen) {
  Catalogue(12);
  DependencyInjector* d = Injector();
  auto* hud = GameObject::Create("HUD")->AddComponent<InterfaceManager>();
  hud->blackScreen = MakePanel("Black");
  int blackOpens = 0;
  // Counting openings separates a request that was ignored from one that started the fade again,
  // which the final position alone could not show.
  hud->blackScreen->onOpenEvents.AddListener([&] { ++blackOpens; });
  GameObject* spawn = GameObject::Create("SpawnPoint");
  spawn->SetTag("SpawnPoint");
  spawn->transform()->SetPosition({3, 1, 4});
  PlayerController* p = Player();
  Step(5);
  // About 10 units from the spawn point, so the distance check below cannot pass unless the player
  // was really moved.
  p->transform()->SetPosition({10, 5, 10});
  d->RespawnPlayer();
  StepSeconds(0.5);
  d->RespawnPlayer();
  EXPECT_EQ(blackOpens, 1);
  // This is 1.2 s after the first request but only 0.7 s after the second, so the routine must be
  // timed from the first.
  StepSeconds(0.7);
  EXPECT_FALSE(d->respawnRoutine);
  EXPECT_FALSE(hud->blackScreen->active);
  EXPECT_LT(Vector3::Distance(p->transform()->position(), Vector3(3, 1, 4)), 1.f) << "back at the spawn point";
  d->RespawnPlayer();
  EXPECT_EQ(blackOpens, 2) << "a new request once the first ended";
}

}  // namespace
