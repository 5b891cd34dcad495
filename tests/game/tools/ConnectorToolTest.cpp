/*
 * Checks how wires are drawn, removed and shown with the connect tool, using real parts, a camera
 * and the wiring table of the base fixture. A test aims the camera, runs a frame so that the logic
 * finds the end under the ray, calls Use, and runs another frame in which the press is carried
 * out. ConnectorTool owns what the player sees while holding it, such as the model and the camera
 * overlay, and passes presses to ConnectToolLogic, which remembers a started wire and edits the
 * table. Tests then read the wires back through the ends and their line renderers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/construction/BuildController.h"
#include "game/functional/Flashlight.h"
#include "game/items/InventoryItem.h"
#include "game/logic/ConnectToolLogic.h"
#include "game/logic/LineRendererInit.h"
#include "game/logic/PushButton.h"
#include "game/logic/Switcher.h"
#include "game/player/PlayerBuilder.h"
#include "game/player/PlayerController.h"
#include "game/propulsion/DriverSeat.h"
#include "game/propulsion/Engine.h"
#include "game/propulsion/JetEngine.h"
#include "game/propulsion/TankTrack.h"
#include "game/propulsion/TankTrackScript.h"
#include "game/tools/ConnectorTool.h"
#include "tests/game/logic/WiringFixture.h"

using namespace engine;
using namespace game;

namespace {

// A local player, a wire camera with an overlay camera in its stack, and the connect tool with its
// logic, driven a frame at a time the way the build controller drives a held tool.
class ConnectorTools : public wiring_testing::WiringWorld {
 protected:
  // The base fixture comes first because the table handed to the logic belongs to it. The model,
  // the preview line and the overlay all start switched off, so a test that finds one on knows
  // that the tool did it.
  void SetUp() override {
    WiringWorld::SetUp();
    GameObject* player = GameObject::Create("Player");
    player->transform()->SetPosition(Vector3(0, 1, -20));
    BuildPlayerObject(*player, false);
    Step(1);  // the local player takes its place in its first frame
    camera = GameObject::Create("WireCamera")->AddComponent<Camera>();
    overlay = GameObject::Create("WireOverlay")->AddComponent<Camera>();
    overlay->SetEnabled(false);
    camera->cameraStack.emplace_back(overlay);
    GameObject* model = GameObject::Create("ToolModel");
    auto glow = std::make_shared<Material>();
    glow->SetColor("_EmissionColor", Color(0, 0, 0, 0));
    model->AddComponent<MeshRenderer>()->SetSharedMaterial(glow);
    model->SetActive(false);
    GameObject* preview = GameObject::Create("Preview");
    preview->AddComponent<LineRenderer>();
    preview->SetActive(false);

    logic = std::make_shared<ConnectToolLogic>();
    logic->cameraTransform = camera->transform();
    logic->itemsConnector = table;
    logic->layerMask = LayerMask::GetMask({"ConnectMode"});
    logic->previewLine = preview->GetComponent<LineRenderer>();
    tool = std::make_shared<ConnectorTool>();
    tool->camera = camera;
    tool->toolObject = model;
    tool->logic = logic;
  }
  // The tool and the logic hold pointers to objects in the world, so both are released before the
  // base fixture takes that world down.
  void TearDown() override {
    tool.reset();
    logic.reset();
    WiringWorld::TearDown();
  }
  // Puts the camera straight in front of the point on the negative z side, looking along +z.
  // Whatever lies between the two on that line can therefore block the ray.
  void Aim(const Vector3& at, float distance = 3.f) {
    camera->transform()->SetPosition(at - Vector3(0, 0, distance));
    camera->transform()->SetRotation(Quaternion::LookRotation(Vector3(0, 0, 1)));
  }
  // One frame with the tool held.
  void Frame() {
    tool->UpdateControl();
    Step(1);
  }
  // Takes two frames on purpose. The first makes the end the hovered one, Use only leaves a press
  // behind, and the second frame acts on it.
  void Press(Connection* end) {
    Aim(end->transform()->position());
    Frame();
    tool->Use();
    Frame();
  }
  // Looks only at wires going out of the first part, so the order of the arguments checks
  // direction too: a wire from b to a gives null, just like no wire.
  LineRenderer* LineFrom(Component* a, Component* b) {
    for (auto& w : End(a)->OutgoingConnections)
      if (w.Connection.get() == End(b)) return w.LineRenderer.get();
    return nullptr;
  }

  Camera* camera = nullptr;
  Camera* overlay = nullptr;
  std::shared_ptr<ConnectToolLogic> logic;
  std::shared_ptr<ConnectorTool> tool;
};

// The two presses act as a toggle on the pair: they make a wire where there is none and remove the
// one that exists.
TEST_F(ConnectorTools, ButtonThenEnginePressesMakeTheWireAndTheSamePressesRemoveIt) {
  auto* button = Make<PushButton>("blocks/button", "Button");
  auto* motor = Part<game::Engine>(ItemKind::Engine, "Motor", Vector3(3, 0, 0));
  tool->Select();
  // Select also ties the logic to this tool.
  EXPECT_EQ(logic->tool, tool.get());

  Aim(End(button)->transform()->position());
  Frame();
  EXPECT_EQ(logic->hovered.get(), End(button));
  EXPECT_TRUE(End(button)->hovered);
  tool->Use();
  EXPECT_FALSE(logic->isSelecting) << "the press waits for the tool's next frame";
  Frame();
  EXPECT_TRUE(logic->isSelecting);
  EXPECT_TRUE(logic->previewLine->gameObject()->activeSelf());

  Press(End(motor));
  EXPECT_FALSE(logic->isSelecting);
  EXPECT_FALSE(logic->previewLine->gameObject()->activeSelf());
  LineRenderer* line = LineFrom(button, motor);
  ASSERT_NE(line, nullptr) << "the button is the source";
  EXPECT_EQ(line->startColor, End(button)->baseColor()) << "drawn in the button's colour";
  EXPECT_TRUE(motor->isInputConnected());

  // The same two ends in the same order as before. The engine must also lose its input state, not
  // just its entry in the table.
  Press(End(button));
  Press(End(motor));
  EXPECT_FALSE(ItemsConnector::Wired(End(button), End(motor)));
  EXPECT_FALSE(motor->isInputConnected());
}

// Deletion goes through BuildController and its selected item, and the ConnectorTool is never
// selected here. What the ray hits decides the extent: a line costs one wire, an end all of its
// wires.
TEST_F(ConnectorTools, TheDeleteActionOnALineRemovesThatWireAndOnAnEndAllItsWires) {
  GameObject* go = GameObject::Create("BuildController");
  auto* build = go->AddComponent<BuildController>();
  build->camera = camera->transform();
  auto* wireTool = GameObject::Create("connectiontool")->AddComponent<InventoryItem>();
  wireTool->id = "tool.connect";
  // DeleteAimed has only the selected item to tell it that a wire tool is in hand, so both the id
  // and the kind are filled in.
  wireTool->itemType = ItemKind::Connectiontool;
  build->selectedItem = wireTool;

  auto* input = Make<Switcher>("blocks/switch", "Switch", Vector3(0, 0, 0));
  auto* near = Part<Flashlight>(ItemKind::flashlight, "Near", Vector3(4, 0, 0));
  auto* far = Part<Flashlight>(ItemKind::flashlight, "Far", Vector3(0, 4, 0));
  table->Connect(End(input), End(near));
  table->Connect(End(input), End(far));
  Step(1);

  // The middle of the wire to the near lamp, away from both ends.
  Aim((End(input)->transform()->position() + End(near)->transform()->position()) * 0.5f);
  build->DeleteAimed();
  EXPECT_FALSE(ItemsConnector::Wired(End(input), End(near)));
  EXPECT_TRUE(ItemsConnector::Wired(End(input), End(far))) << "only the aimed wire";

  // The near wire is made again so that the switch has two wires, and removing all of them can be
  // told from removing one.
  table->Connect(End(input), End(near));
  Aim(End(input)->transform()->position());
  build->DeleteAimed();
  EXPECT_TRUE(End(input)->OtherConnections.empty());
  EXPECT_FALSE(near->isInputConnected());
  EXPECT_FALSE(far->isInputConnected());
}

// Follows one select and deselect cycle. Waking the ends and swapping post-processing for the
// overlay wait for the first frame, while Deselect undoes both at once.
TEST_F(ConnectorTools, WhileHeldTheWireEndsMoveTheirLinesAndTheOverlayReplacesPostProcessing) {
  auto* input = Make<Switcher>("blocks/switch", "Switch");
  auto* lamp = Part<Flashlight>(ItemKind::flashlight, "Lamp", Vector3(3, 0, 0));
  table->Connect(End(input), End(lamp));
  LineRenderer* line = LineFrom(input, lamp);
  ASSERT_NE(line, nullptr);

  tool->Select();
  EXPECT_TRUE(tool->toolObject->activeSelf()) << "the model shows at once";
  EXPECT_FALSE(Connection::Active) << "the ends wake in the tool's first frame";
  EXPECT_TRUE(camera->renderPostProcessing);
  Frame();
  EXPECT_TRUE(Connection::Active);
  EXPECT_FALSE(camera->renderPostProcessing) << "switched off at the end of the select frame";
  EXPECT_TRUE(overlay->enabled());

  lamp->transform()->SetPosition(Vector3(3, 2, 0));
  Frame();
  // Point 1 is the end of the line at the second part. The lamp moved before this frame, so the
  // line has to be refreshed within the same frame.
  EXPECT_EQ(line->GetPosition(1), End(lamp)->transform()->position());

  tool->Deselect();
  EXPECT_TRUE(camera->renderPostProcessing) << "back at once";
  EXPECT_FALSE(overlay->enabled());
  EXPECT_FALSE(Connection::Active);
  // Kept as a copy, so the comparison below is with the place drawn before the lamp moved again.
  const Vector3 drawn = line->GetPosition(1);
  lamp->transform()->SetPosition(Vector3(3, 5, 0));
  Step(1);
  EXPECT_EQ(line->GetPosition(1), drawn) << "a wire keeps its place while the tool is away";
}

TEST_F(ConnectorTools, APlayerCameraWithoutAnOverlayIsLoggedNotACrash) {
  camera->cameraStack.clear();
  tool->Select();
  Frame();
  EXPECT_TRUE(Logged("no overlay camera"));
  // The missing overlay does not stop the rest of the switch: post-processing still goes off.
  EXPECT_FALSE(camera->renderPostProcessing);
}

// The started wire lives in the logic rather than in the tool's selection, so it outlasts
// Deselect. Only the loss of its first end cancels it.
TEST_F(ConnectorTools, AWireStartedBeforeSwitchingToolsCanBeFinishedAfterUnlessItsFirstEndIsGone) {
  auto* input = Make<Switcher>("blocks/switch", "Switch");
  auto* lamp = Part<Flashlight>(ItemKind::flashlight, "Lamp", Vector3(3, 0, 0));
  tool->Select();
  Press(End(input));
  tool->Deselect();
  tool->Select();
  Press(End(lamp));
  EXPECT_TRUE(ItemsConnector::Wired(End(input), End(lamp)));

  auto* other = Make<Switcher>("blocks/switch", "Other", Vector3(0, 3, 0));
  Press(End(other));
  Object::Destroy(other->gameObject());
  // Lets the destruction take effect before the tool's next frame looks at the first end.
  Step(1);
  // Aimed at empty space and without a press, so the drawing can end only because its first end is
  // gone.
  Aim(Vector3(20, 20, 20));
  Frame();
  EXPECT_FALSE(logic->isSelecting) << "the drawing ends with its first end";
  EXPECT_FALSE(logic->previewLine->gameObject()->activeSelf());
}

TEST_F(ConnectorTools, ASecondWireStartsAtAnEndWhoseFirstWireRunsTowardTheCamera) {
  auto* input = Make<Switcher>("blocks/switch", "Switch");
  auto* near = Part<Flashlight>(ItemKind::flashlight, "Near", Vector3(0, 0, -3));
  auto* far = Part<Flashlight>(ItemKind::flashlight, "Far", Vector3(6, 0, 0));
  // The first wire leaves the switch's end almost along the line of sight, a little aside.
  const Vector3 from = End(input)->transform()->position();
  // Moves the lamp so that its wire end, not its origin, lands at the wanted place: the wanted
  // point minus the end's current place is added to the part's position. The end then lies 2.5
  // units towards the camera, which Press puts 3 units away.
  near->transform()->SetPosition(near->transform()->position() + from + Vector3(0.3f, 0.f, -2.5f) -
                                 End(near)->transform()->position());
  table->Connect(End(input), End(near));
  Step(1);
  tool->Select();
  Press(End(input));
  EXPECT_TRUE(logic->isSelecting) << "the wire's line in front of the end does not hide it";
  Press(End(far));
  EXPECT_TRUE(ItemsConnector::Wired(End(input), End(far)));
  // The second wire must not replace the first: one end can carry several.
  EXPECT_TRUE(ItemsConnector::Wired(End(input), End(near)));
}

TEST_F(ConnectorTools, OnlyEndsCloserThanEightUnitsAreHovered) {
  auto* input = Make<Switcher>("blocks/switch", "Switch");
  // The end's box reaches 0.1 toward the camera.
  for (const auto& [distance, hovered] : {std::pair{7.5f, true}, std::pair{8.2f, false}}) {
    // At 7.5 the box's near face is 7.4 away and in reach. At 8.2 it is 8.1 away, so even the
    // nearest surface is beyond the limit of 8.
    Aim(End(input)->transform()->position(), distance);
    Frame();
    EXPECT_EQ(logic->hovered.get() != nullptr, hovered) << distance;
  }
}

TEST_F(ConnectorTools, WhileDrawingThePreviewEndsOneUnitBeforeTheCameraWhenNothingIsAimed) {
  auto* input = Make<Switcher>("blocks/switch", "Switch");
  tool->Select();
  Press(End(input));
  // Moved away and turned along +x so that no end lies under the ray. The free end of the preview
  // is then the camera's position plus one unit forward: (10, 10, 10) becomes (11, 10, 10).
  camera->transform()->SetPosition(Vector3(10, 10, 10));
  camera->transform()->SetRotation(Quaternion::LookRotation(Vector3(1, 0, 0)));
  Frame();  // the preview follows the hover of the frame before
  Frame();
  EXPECT_EQ(logic->previewLine->GetPosition(0), End(input)->transform()->position());
  EXPECT_EQ(logic->previewLine->GetPosition(1), Vector3(11, 10, 10));
}

// The same call depends on the part behind the hovered end: a seat is only named in the log, while
// a track has its direction reversed. A frame is needed after each Aim, because ToggleRotation
// works on the hovered end.
TEST_F(ConnectorTools, ToggleRotationOnASeatEndOnlyLogsItsKind) {
  auto* seat = Part<DriverSeat>(ItemKind::DriverSeat, "Seat");
  auto* track = Part<TankTrackScript>(ItemKind::tank_track, "Track", Vector3(4, 0, 0));
  Aim(End(seat)->transform()->position());
  Frame();
  logic->ToggleRotation();
  EXPECT_TRUE(Logged("DriverSeat"));
  Aim(End(track)->transform()->position());
  Frame();
  logic->ToggleRotation();
  EXPECT_EQ(track->rotationDirection, -1);
}

}  // namespace
