/*
 * Drives the build controller frame by frame through a scripted camera. Place and Delete raise
 * request flags that a later Step consumes, and what happens then depends on the aimed object, the
 * selected item and whether the scene bootstrap is wired. Tool calls are checked through a shared
 * log of recording controls. Further tests cover the delayed tool change, the setup button and its
 * label, the choice of popup, and deletes that reach a part through a proxy collider or a wire
 * end.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/construction/Bearing.h"
#include "game/construction/BlockProxy.h"
#include "game/construction/Connection.h"
#include "game/construction/ItemKindNames.h"
#include "game/construction/MultiBlockProxy.h"
#include "game/content/PropulsionContent.h"
#include "game/functional/GoPro.h"
#include "game/functional/GravitySwitch.h"
#include "game/functional/TVCamera.h"
#include "game/logic/InputActivator.h"
#include "game/logic/ItemsConnector.h"
#include "game/logic/Mechanism.h"
#include "game/logic/PushButton.h"
#include "game/logic/Switcher.h"
#include "game/logic/TimerController.h"
#include "game/propulsion/DriverSeat.h"
#include "game/propulsion/Suspension.h"
#include "game/shell/Fade.h"
#include "game/shell/ShellLinks.h"
#include "tests/game/construction/BuildFixture.h"
#include "tests/game/construction/Hanging.h"

using namespace engine;
using namespace game;

namespace {

// Registers a recording control under the key "nothing", the id of the empty-hand item. Whatever
// the controller asks of the empty hand then shows up in calls under the name "hand". The base
// SetUp has to run first, since it creates the controller.
class BuildControllerTest : public build_testing::BuildWorld {
 protected:
  void SetUp() override {
    BuildWorld::SetUp();
    control = std::make_shared<build_testing::RecordingControl>("hand", &calls);
    build->SetupTool("nothing", control);
  }
  // A part already marked for destruction counts as gone, even while the Ref still points to it.
  bool BlockAlive() const { return block && !block->gameObject()->IsPendingDestroy(); }
  std::shared_ptr<build_testing::RecordingControl> control;
};

TEST_F(BuildControllerTest, PlaceAndDeleteInOneFrameRunThePlaceNowAndTheDeleteNextFrameOnlyOnceInjected) {
  Aim(Vector3(0, 0.5f, -3), Vector3(0, 0.5f, 0));
  // The bootstrap exists here but reports that it is not injected yet. In that state the
  // controller holds everything back: both requests stay raised and the tool gets no update in
  // three steps.
  Inject(false);
  build->Place();
  build->Delete();
  Step(3);
  EXPECT_TRUE(calls.empty()) << "nothing happens before the bootstrap is wired";
  EXPECT_EQ(control->updates, 0);
  EXPECT_TRUE(build->placeRequested && build->deleteRequested);

  // The hook installed by Inject reads this flag at each call, so flipping it is enough and the
  // hooks need not be set again.
  injectedFlag = true;
  Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"use hand"}));
  EXPECT_FALSE(build->placeRequested);
  EXPECT_TRUE(build->deleteRequested) << "the delete waits for the next frame";
  EXPECT_TRUE(BlockAlive());
  // Place is handled first and the delete gets the next frame to itself. The update count of 2
  // below comes from these two frames; the three before injection add nothing.
  Step();
  EXPECT_FALSE(build->deleteRequested);
  EXPECT_FALSE(BlockAlive()) << "the aimed block is deleted";
  EXPECT_TRUE(groundRoot->_matrix.Keys().empty());
  EXPECT_EQ(control->updates, 2);
}

// Differs from the test above in that Inject is not called, so the bootstrap hooks stay as Reset
// left them. The tool is updated here, but the place request is not consumed, and the delete
// cannot overtake it.
TEST_F(BuildControllerTest, WithoutTheSceneBootstrapAPlaceRequestStaysPendingAndTheDeleteWaitsBehindIt) {
  Aim(Vector3(0, 0.5f, -3), Vector3(0, 0.5f, 0));
  build->Place();
  build->Delete();
  Step(3);
  EXPECT_TRUE(calls.empty());
  EXPECT_GT(control->updates, 0) << "the tool still gets its step";
  EXPECT_TRUE(build->placeRequested && build->deleteRequested);
  EXPECT_TRUE(BlockAlive());
}

TEST_F(BuildControllerTest, ToolsThatGiveDeleteAMeaningOfTheirOwnOnlyClearTheRequest) {
  Inject();
  Aim(Vector3(0, 0.5f, -3), Vector3(0, 0.5f, 0));
  // With these kinds in hand one step clears the request and leaves the part alone, so the same
  // aimed block can serve all three rounds.
  for (ItemKind kind : {ItemKind::GravityDestroyertool, ItemKind::Controllertool, ItemKind::colorChanger}) {
    build->selectedItem = Item(std::string(ItemKindName(kind)), kind);
    build->Delete();
    Step();
    EXPECT_FALSE(build->deleteRequested);
    EXPECT_TRUE(BlockAlive()) << ItemKindName(kind);
  }
}

TEST_F(BuildControllerTest, DeletingAimedAtTheGroundKeepsItsTagSoGroundPlacementStillWorks) {
  Inject();
  // A ground border on the default layer, where the delete ray meets it.
  GameObject* border = GameObject::Create("Border");
  border->SetTag("Terrain");
  border->transform()->SetPosition(Vector3(3, 0.5f, 0));
  border->AddComponent<BoxCollider>()->SetSize(Vector3::one);
  Aim(Vector3(3, 0.5f, -3), Vector3(3, 0.5f, 0));
  build->Delete();
  Step();
  EXPECT_EQ(border->tag(), "Terrain");
  EXPECT_TRUE(BlockAlive());

  // A proxy collider deletes the part it stands for.
  GameObject* wheel = GameObject::Create("Wheel");
  wheel->transform()->SetPosition(Vector3(-3, 0.5f, 0));
  wheel->AddComponent<BoxCollider>()->SetSize(Vector3::one);
  // This part stands at z = 3, behind the wheel's box at z = 0, so the ray from z = -3 meets the
  // wheel first. Losing the part therefore proves that the delete followed the proxy.
  Ref<MultiBlock> other = Part("blocks/block", Vector3(-3, 0.5f, 3));
  wheel->AddComponent<MultiBlockProxy>()->MultiBlock = other;
  Aim(Vector3(-3, 0.5f, -3), Vector3(-3, 0.5f, 0));
  build->Delete();
  // The second step lets the destruction finish, so that the Ref reads as empty.
  Step(2);
  EXPECT_FALSE(other) << "the part the proxy stands for is gone";
  EXPECT_EQ(wheel->tag(), "Untagged") << "only what is deleted loses its tag";
  EXPECT_TRUE(BlockAlive());
}

// Times the delayed switch. The engine item is asked for at 0 s and the block item at 0.1 s. At
// 0.2 s the old item is still selected, and at 0.35 s, a quarter of a second after the second
// request, the block item is in. The engine control must not appear in the log at all.
TEST_F(BuildControllerTest, ASecondChangeInsideTheSwitchTimeSkipsTheFirstItemAndDeselectsTheOldControlOnce) {
  Inject();
  auto blockControl = std::make_shared<build_testing::RecordingControl>("block", &calls);
  auto engineControl = std::make_shared<build_testing::RecordingControl>("engine", &calls);
  InventoryItem* blockItem = Item("block.yellow", ItemKind::block);
  InventoryItem* engineItem = Item("engine", ItemKind::Engine);
  build->SetupTool("block.yellow", blockControl);
  build->SetupTool("engine", engineControl);
  // The HUD's mass-build button is stood in for by an Image with a Fade on the same object.
  auto* buttonGo = GameObject::Create("MassiveButton");
  buttonGo->AddComponent<Fade>();
  BuildLinks::hud.massiveButton = buttonGo->AddComponent<Image>();

  build->Change(engineItem);
  EXPECT_FALSE(build->massiveBuildingAvailable) << "only block items show the mass-build button";
  StepSeconds(0.1);
  build->Change(blockItem);
  EXPECT_TRUE(build->massiveBuildingAvailable);
  StepSeconds(0.1);
  EXPECT_EQ(build->SelectedTool(), nothing) << "still waiting";
  StepSeconds(0.15);
  EXPECT_EQ(build->SelectedTool(), blockItem);
  // The old control is let go before the new one is selected, and each is called once although two
  // changes were requested.
  EXPECT_EQ(calls, (std::vector<std::string>{"deselect hand", "select block"}));
  EXPECT_FALSE(build->changeRoutine);

  build->massiveBuildingMode = true;
  // Availability and mode drop inside the call itself, while the selected item follows after the
  // switch time. Mass-building therefore cannot run on while the change is waiting.
  build->Change(engineItem);
  EXPECT_FALSE(build->massiveBuildingAvailable);
  EXPECT_FALSE(build->massiveBuildingMode) << "leaving a block item leaves mass-building at once";
  StepSeconds(0.25);
  EXPECT_EQ(build->SelectedTool(), engineItem);
}

TEST_F(BuildControllerTest, AnUnregisteredItemDrivesTheEmptyHandAndTheFirstRegistrationOfAKeyStays) {
  Inject();
  auto late = std::make_shared<build_testing::RecordingControl>("late", &calls);
  // The key "nothing" was taken in SetUp, so this registration has no effect. The lookups below
  // must still return the first control.
  build->SetupTool("nothing", late);
  // No tool is registered under "unknown", so the lookup falls back to the control of the empty
  // hand.
  build->selectedItem = Item("unknown", ItemKind::Toy);
  EXPECT_EQ(build->GetSelectedToolControl(), control.get());
  build->selectedItem = Item("", ItemKind::block);
  EXPECT_EQ(build->GetSelectedToolControl(), control.get()) << "an empty id";
  // Entering a vehicle deselects the current control and leaving it selects it again. No step has
  // run before this, so the update count can be compared with 0.
  build->Vehicle(true);
  Step();
  EXPECT_EQ(control->updates, 0) << "no step while seated";
  build->Vehicle(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"deselect hand", "select hand"}));
}

// Pins the tool key of each item kind in the table. Several tool kinds share the key "tool", while
// Toy, tv and d20 map to the text "null", which is an ordinary string and not a null pointer.
TEST(ItemKindNamesTest, ToolKeysOfAllFortyKinds) {
  const std::vector<std::pair<ItemKind, const char*>> table = {
      {ItemKind::block, "block"},
      {ItemKind::cornerblock, "cornerblock"},
      {ItemKind::bearing, "bearing"},
      {ItemKind::Wheel, "wheel"},
      {ItemKind::DriverSeat, "driverseat"},
      {ItemKind::Engine, "engine"},
      {ItemKind::Connectiontool, "tool"},
      {ItemKind::Nothing, "nothing"},
      {ItemKind::Hammer, "hammer"},
      {ItemKind::JetEngine, "jetengine"},
      {ItemKind::Switch, "switch"},
      {ItemKind::Button, "button"},
      {ItemKind::Toy, "null"},
      {ItemKind::Sensor, "sensor"},
      {ItemKind::Controller, "controller"},
      {ItemKind::Weapon, "weapon"},
      {ItemKind::Controllertool, "tool"},
      {ItemKind::GravityDestroyertool, "tool"},
      {ItemKind::tank_track, "tank_track"},
      {ItemKind::SnowConversortool, "tool"},
      {ItemKind::suspension, "suspension"},
      {ItemKind::flowergun, "flowergun"},
      {ItemKind::logicgate, "logicgate"},
      {ItemKind::flashlight, "flashlight"},
      {ItemKind::hoverengine, "hoverengine"},
      {ItemKind::timer, "timer"},
      {ItemKind::timerController, "timercontroller"},
      {ItemKind::tv, "null"},
      {ItemKind::camera, "camera"},
      {ItemKind::dices, "dices"},
      {ItemKind::d20, "null"},
      {ItemKind::textSign, "textsign"},
      {ItemKind::mechanism, "mechanism"},
      {ItemKind::realcornerblock, "realcornerblock"},
      {ItemKind::tube, "tube"},
      {ItemKind::Firework, "firework"},
      {ItemKind::teleporter, "teleporter"},
      {ItemKind::thundergod, "thundergod"},
      {ItemKind::tool, "tool"},
      {ItemKind::colorChanger, "colorchanger"},
  };
  // A kind added to the enum and its count makes this fail until the table gets a row for it.
  ASSERT_EQ(table.size(), static_cast<size_t>(kItemKindCount));
  for (auto& [kind, key] : table) EXPECT_EQ(ItemKindNames::GetToolKey(kind), key) << ItemKindName(kind);
}

// The setup button and its label for the part under the crosshair.
class SetupLabelTest : public BuildControllerTest {
 protected:
  // Localization is replaced by a function that puts the key in angle brackets, so "level.on" is
  // shown as "<level.on>" and a test sees which key was asked for. The button starts hidden, so
  // finding it active means the controller showed it.
  void SetUp() override {
    BuildControllerTest::SetUp();
    ShellLinks::Reset();
    ShellLinks::localize = [](const std::string& key) { return "<" + key + ">"; };
    button = GameObject::Create("SetupButton");
    button->SetActive(false);
    BuildLinks::hud.setupButton = button;
    text = GameObject::Create("SetupText")->AddComponent<Text>();
    BuildLinks::hud.setupText = text;
    Aim(Vector3(0, 0.5f, -3), Vector3(0, 0.5f, 0));
  }
  // The ShellLinks hooks are static and would otherwise carry over into the next test.
  void TearDown() override {
    ShellLinks::Reset();
    BuildControllerTest::TearDown();
  }
  GameObject* button = nullptr;
  Text* text = nullptr;
};

TEST_F(SetupLabelTest, TheButtonShowsForWhatThePartOffers) {
  // Describes one aimed part: fit adds components to a plain block, held is the kind of the item
  // in hand, and show is the expected state of the button.
  struct Case {
    const char* name;
    std::function<void(GameObject&)> fit;
    ItemKind held;
    bool show;
    const char* label;  // null: not checked
  };
  const std::vector<Case> cases = {
      {"plain block", [](GameObject&) {}, ItemKind::Nothing, false, nullptr},
      {"configurable switch, on",
       [](GameObject& g) {
         auto* sw = g.AddComponent<Switcher>();
         sw->configurable = true;
         // Turning it on before the first step makes the label start from the on state instead of
         // the default off.
         sw->SetOn(true);
       },
       ItemKind::Nothing, true, "<level.on>"},
      {"switch that cannot be set", [](GameObject& g) { g.AddComponent<Switcher>()->configurable = false; },
       ItemKind::Nothing, false, nullptr},
      {"push button", [](GameObject& g) { g.AddComponent<PushButton>(); }, ItemKind::Nothing, true, "<level.push>"},
      {"gravity switch, off", [](GameObject& g) { g.AddComponent<GravitySwitch>(); }, ItemKind::Nothing, true,
       "<level.off>"},
      {"gravity switch, on", [](GameObject& g) { g.AddComponent<GravitySwitch>()->Toggle(); }, ItemKind::Nothing, true,
       "<level.on>"},
      {"free seat", [](GameObject& g) { g.AddComponent<DriverSeat>(); }, ItemKind::Nothing, true, "<level.enter>"},
      {"taken seat offline", [](GameObject& g) { g.AddComponent<DriverSeat>()->SetPlayer("someone"); },
       ItemKind::Nothing, true, nullptr},
      {"timer controller in use", [](GameObject& g) { g.AddComponent<TimerController>()->usingBy = "someone"; },
       ItemKind::Nothing, false, nullptr},
      {"action camera with no local player to take it", [](GameObject& g) { g.AddComponent<GoPro>(); },
       ItemKind::Nothing, false, "<level.comgomine>"},
      {"suspension without a mechanism",
       [](GameObject& g) { g.GetComponent<MultiBlock>()->ItemType = ItemKind::suspension; }, ItemKind::Nothing, true,
       nullptr},
      {"configurable mechanism", [](GameObject& g) { g.AddComponent<Mechanism>()->configurable = true; },
       ItemKind::Nothing, true, nullptr},
      {"switch with the connect tool in hand", [](GameObject& g) { g.AddComponent<Switcher>(); },
       ItemKind::Connectiontool, false, nullptr},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh part on the same spot and removes the previous one, so components
    // from an earlier case cannot influence the button.
    MultiBlock* part = Part("blocks/block", Vector3(0, 0.5f, 0));
    Object::Destroy(block->gameObject());
    block = part;
    c.fit(*part->gameObject());
    build->selectedItem = Item("held", c.held);
    // Forgetting the last aimed object makes each case begin as a new aim, not as a continuation
    // of the part before it.
    build->lastAimed = nullptr;
    Step(2);
    EXPECT_EQ(button->activeSelf(), c.show) << c.name;
    // The label is compared even when the button stays hidden. The action camera case needs this:
    // it expects no button but still the text "<level.comgomine>".
    if (c.label) {
      EXPECT_EQ(text->text(), c.label) << c.name;
    }
  }
  // Looking straight up from y = 5 leaves nothing under the crosshair.
  Aim(Vector3(0, 5, 0), Vector3(0, 10, 0));
  Step();
  EXPECT_FALSE(button->activeSelf()) << "aiming at nothing hides it";
}

TEST_F(SetupLabelTest, SwitchTextsFollowTheStateEveryFrameWhileTheSamePartStaysAimed) {
  auto* sw = block->gameObject()->AddComponent<Switcher>();
  sw->configurable = true;
  Step(2);
  EXPECT_EQ(text->text(), "<level.off>");
  EXPECT_EQ(text->color(), Color::yellow);
  // The aim does not change and lastAimed is left alone, so the new text and colour after a single
  // step must come from a refresh per frame, not from aiming anew.
  sw->SetOn(true);
  Step();
  EXPECT_EQ(text->text(), "<level.on>");
  EXPECT_EQ(text->color(), Color::green);
}

// Opens parts directly, without aiming or stepping, to check which component decides. Some
// components open a popup, while others act at once, as a switch does by flipping.
TEST_F(BuildControllerTest, ThePopupOfTheFirstMatchingComponentOpens) {
  std::vector<std::string> opened;
  // Popup name and component type are stored as one string, such as "engineSetupPopup TVCamera",
  // so a single comparison covers both.
  BuildLinks::openPopup = [&](const std::string& popup, Component* c) {
    opened.push_back(popup + " " + c->TypeName());
  };
  struct Case {
    std::function<void(GameObject&)> fit;
    const char* opened;  // empty: nothing opens
  };
  // In the last case the Switcher is added before the Suspension and the suspension popup still
  // opens. The controller's own order decides, not the order in which components were added.
  const std::vector<Case> cases = {
      {[](GameObject&) {}, ""},
      {[](GameObject& g) { g.AddComponent<Suspension>(); }, "suspensionSetupPopup Suspension"},
      {[](GameObject& g) { g.AddComponent<TVCamera>(); }, "engineSetupPopup TVCamera"},
      {[](GameObject& g) { g.AddComponent<TimerController>(); }, "timerControllerSetupPopup TimerController"},
      {[](GameObject& g) { g.AddComponent<DriverSeat>(); }, ""},  // enters the vehicle instead
      // The action camera is taken over, never set up in the camera's window.
      {[](GameObject& g) { g.AddComponent<GoPro>(); }, ""},
      {[](GameObject& g) {
         g.AddComponent<Switcher>();
         g.AddComponent<Suspension>();
       },
       "suspensionSetupPopup Suspension"},
  };
  for (const Case& c : cases) {
    opened.clear();
    MultiBlock* part = Part("blocks/block", Vector3(5, 0.5f, 5));
    c.fit(*part->gameObject());
    build->OpenPopup(part);
    // An empty list is compared as an empty string, which is how the cases say that nothing opens.
    // The size check below catches a second popup behind the first.
    EXPECT_EQ(opened.empty() ? "" : opened.front(), std::string(c.opened));
    EXPECT_LE(opened.size(), 1u);
  }
  MultiBlock* part = Part("blocks/block", Vector3(5, 0.5f, 5));
  auto* sw = part->gameObject()->AddComponent<Switcher>();
  build->OpenPopup(part);
  EXPECT_TRUE(sw->isOn()) << "a switch flips";
  auto* gs = part->gameObject()->AddComponent<GravitySwitch>();
  // The switch is already on from the first call. If its row came first, this call would turn it
  // off again; it stays on and the gravity switch flips instead.
  build->OpenPopup(part);
  EXPECT_TRUE(gs->isOn()) << "the gravity switch row comes before the switch row";
  EXPECT_TRUE(sw->isOn());
}

TEST_F(BuildControllerTest, WithTheConnectToolTheDeleteRemovesEveryWireOfTheAimedWireEnd) {
  Inject();
  // The engine template has to be registered before Part can build "blocks/engine" below.
  RegisterPropulsionContent();
  auto* table = GameObject::Create("ItemsConnector")->AddComponent<ItemsConnector>();
  MultiBlock* motor = Part("blocks/engine", Vector3(10, 0.5f, 0));
  motor->SetRoot(groundRoot, false);
  Bearing* bearing = construction_testing::PlaceBearing(*block->Blocks()[0], Vector3::left);
  Connection* motorEnd = nullptr;
  // Inactive children are searched as well, and the last wire end found is the one used.
  for (Connection* end : motor->gameObject()->GetComponentsInChildren<Connection>(true)) motorEnd = end;
  ASSERT_TRUE(motorEnd && bearing && bearing->connection);
  ASSERT_TRUE(table->CanConnect(motorEnd, bearing->connection.get()));
  table->ConnectSynced(motorEnd, bearing->connection.get());
  ASSERT_FALSE(bearing->IsNeutral);

  build->selectedItem = Item("tool.connector", ItemKind::Connectiontool);
  // The camera looks past the engine at y = 3, well above its position at 0.5. The delete must
  // report a miss and leave the wire in place.
  Aim(Vector3(10, 3, -3), Vector3(10, 3, 0));
  build->Delete();
  Step();
  EXPECT_TRUE(Logged("miss"));
  EXPECT_FALSE(bearing->IsNeutral);

  const Vector3 socket = motorEnd->transform()->position();
  // Aims from 3 units in front of the socket along z, so the ray runs straight into the wire end.
  Aim(socket - Vector3(0, 0, 3), socket);
  build->Delete();
  Step();
  // Both ends have to let go: the engine's end loses its list of partners and the bearing becomes
  // neutral.
  EXPECT_TRUE(motorEnd->OtherConnections.empty());
  EXPECT_TRUE(bearing->IsNeutral) << "the engine's bearing is free again";
  EXPECT_TRUE(BlockAlive());
  for (const std::string& path : PropulsionTemplatePaths()) TemplateRegistry::Unregister(path);
}

TEST_F(BuildControllerTest, ABlockProxyColliderDeletesTheBlockItStandsFor) {
  Inject();
  Ref<MultiBlock> tube = Part("blocks/tube", Vector3(-5, 0.5f, 0));
  tube->SetRoot(groundRoot, false);
  // One cell belongs to the block from the fixture, so the tube fills the other three.
  ASSERT_EQ(groundRoot->_matrix.Keys().size(), 4u);
  GameObject* handle = GameObject::Create("Handle");
  handle->transform()->SetPosition(Vector3(-5, 2.5f, 0));
  handle->AddComponent<BoxCollider>()->SetSize(Vector3::one);
  // The proxy names a single block of the tube, yet the delete has to take the whole part with all
  // its cells.
  handle->AddComponent<BlockProxy>()->Block = tube->Blocks()[0].get();
  Aim(Vector3(-5, 2.5f, -3), Vector3(-5, 2.5f, 0));
  build->Delete();
  Step(2);
  EXPECT_FALSE(tube) << "the block's part goes with it";
  EXPECT_EQ(handle->tag(), "Untagged");
  EXPECT_TRUE(BlockAlive());
}

}  // namespace
