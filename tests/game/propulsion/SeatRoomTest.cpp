/*
 * Runs several players of one room inside a single process and checks that seats, machines and
 * suspension legs agree between them. Each test changes one client's copy of an object, lets
 * frames pass so that the messages travel, then finds another client's copy by its shared view id
 * and compares the two. The copies stand in the same physics world at the same places, so
 * collisions between them are turned off, and aiming is limited by layer. Most tests also check
 * who is master of an object, as that decides whose changes count.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/BuildController.h"
#include "game/construction/BuildLinks.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/content/VehicleContent.h"
#include "game/multiplayer/Sync.h"
#include "game/player/PlayerBuilder.h"
#include "game/player/PlayerController.h"
#include "game/propulsion/CamerasManager.h"
#include "game/propulsion/CarController.h"
#include "game/propulsion/DriverSeat.h"
#include "game/propulsion/Suspension.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using game::DriverSeat;

namespace {

class SeatRoom : public net_testing::RoomFixture {
 protected:
  // The templates and the instantiate hook are in place before the server starts, because a client
  // needs both to build its copy of an object that another one created.
  void SetUp() override {
    RoomFixture::SetUp();
    game::RegisterConstructionContent();
    game::VehicleContent::Register();
    NetworkClient::instantiateTemplate = [](const std::string& path, const Vector3& p, const Quaternion& q) {
      return engine::Instantiate(path, p, q);
    };
    // Every player's copy lives in this one world: copies must not push each other apart.
    for (int a : {0, 8})
      for (int b : {0, 8}) Physics::IgnoreLayerCollision(a, b, true);
    StartServer();
  }
  // Unregisters the templates SetUp added, so that the next test can register them afresh.
  void TearDown() override {
    RoomFixture::TearDown();
    for (const std::string& path : game::ConstructionTemplatePaths()) TemplateRegistry::Unregister(path);
    for (const std::string& path : game::VehicleContent::TemplatePaths()) TemplateRegistry::Unregister(path);
  }
  // One frame is a network pump followed by a world step, so a message that arrives is already
  // applied when the components update. Tests wait several frames because a change may need more
  // than one trip, such as a request and its answer.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Pump(1, frameDelta);
      Step();
    }
  }
  // Gives this client's own copy of a networked object. It is null when the client has no view
  // with that id, which tests also use to see that an object has been deleted there.
  template <class T>
  static T* In(NetworkClient& c, int viewId) {
    NetworkView* v = c.FindView(viewId);
    return v ? v->GetComponent<T>() : nullptr;
  }
  // The component must share its object with a NetworkView, since the result is used unchecked.
  // The id is the same on each client, while pointers differ from copy to copy.
  static int Id(const Component* c) { return c->GetComponent<NetworkView>()->viewID(); }

  // A seat on a one-block car that `c` built.
  struct Car {
    // View ids, to be turned into a client's own objects with In().
    int root = 0, seat = 0;
  };
  // The block is placed at `at` and the seat one unit above it, both under one root. With `at` =
  // {0, 3, 0} the seat stands at {0, 4, 0}, the point LookingAt aims its camera at.
  Car BuildCar(NetworkClient& c, const Vector3& at) {
    game::Root* root = game::Root::Create(at, Quaternion::identity, &c);
    GameObject* block = c.Instantiate("blocks/block", at, Quaternion::identity);
    EXPECT_TRUE(block->GetComponent<game::MultiBlock>()->SetRoot(root, true));
    GameObject* seat = c.Instantiate("blocks/driverseat", at + Vector3::up, Quaternion::identity);
    EXPECT_TRUE(seat->GetComponent<game::MultiBlock>()->SetRoot(root, true));
    return {Id(root), Id(seat->GetComponent<DriverSeat>())};
  }
  // A build controller whose camera looks down at `seat`'s copy alone: only that copy is moved to
  // kSeatLayer, where the caller points its aim or buttons mask.
  static constexpr int kSeatLayer = 8;
  // The camera's place and target are fixed, so the car must have been built at {0, 3, 0}. The
  // 0.01 in z keeps the view from being exactly vertical, where a look rotation has no defined up
  // direction. Layer 8 is one of the two that SetUp stops from colliding, so moving the copy there
  // does not make it push the others.
  static game::BuildController* LookingAt(DriverSeat* seat) {
    for (Transform* t : seat->GetComponentsInChildren<Transform>(true)) t->gameObject()->SetLayer(kSeatLayer);
    auto* build = GameObject::Create("BuildController")->AddComponent<game::BuildController>();
    build->camera = GameObject::Create("Camera")->transform();
    build->camera->SetPosition(Vector3(0, 7, 0.01f));
    build->camera->SetRotation(Quaternion::LookRotation(Vector3(0, 4, 0) - Vector3(0, 7, 0.01f)));
    return build;
  }
};

TEST_F(SeatRoom, OnlyTheSenderTakesAFreeSeatForItselfAndTheOccupantFreesIt) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  const Car car = BuildCar(ann, {0, 3, 0});
  // Bob's copies exist only once the messages that create them have arrived, so they are looked up
  // after these frames.
  Frames(5);
  DriverSeat* annSeat = In<DriverSeat>(ann, car.seat);
  DriverSeat* bobSeat = In<DriverSeat>(bob, car.seat);
  ASSERT_TRUE(annSeat && bobSeat);

  // Emptied so that the line looked for below can only come from the call that follows.
  logs.clear();
  // The RPC is sent directly, past SetPlayer, with another user's id. That puts the check on the
  // receiving side to the test: ann's copy must compare the named player with the sender.
  bobSeat->GetComponent<NetworkView>()->RPC("RPCSetPlayer", RpcTarget::OthersBufferedState, ann.UserId());
  Frames(3);
  EXPECT_TRUE(annSeat->playerInside().empty()) << "bob cannot seat ann";
  EXPECT_TRUE(Logged("[DriverSeat]: dropped a seat change"));

  bobSeat->SetPlayer(bob.UserId());
  Frames(3);
  EXPECT_EQ(annSeat->playerInside(), bob.UserId()) << "bob takes the free seat for himself";
  // Ann tries both ways to disturb bob's seat, first naming herself and then naming nobody. Ann
  // owns the car, but that gives her no right to either.
  annSeat->GetComponent<NetworkView>()->RPC("RPCSetPlayer", RpcTarget::OthersBufferedState, ann.UserId());
  annSeat->GetComponent<NetworkView>()->RPC("RPCSetPlayer", RpcTarget::OthersBufferedState, std::string());
  Frames(3);
  EXPECT_EQ(bobSeat->playerInside(), bob.UserId()) << "a taken seat is neither taken over nor freed by another";
  bobSeat->SetPlayer("");
  Frames(3);
  EXPECT_TRUE(annSeat->playerInside().empty());

  // Cid joins after the car was built, so both his copy of the seat and the name in it have to
  // come from the room.
  NetworkClient& cid = AddClient("cid");
  cid.JoinRoom("room");
  annSeat->SetPlayer(ann.UserId());
  Frames(5);
  DriverSeat* cidSeat = In<DriverSeat>(cid, car.seat);
  ASSERT_NE(cidSeat, nullptr);
  EXPECT_EQ(cidSeat->playerInside(), ann.UserId()) << "a later joiner sees who sits there";
}

TEST_F(SeatRoom, TheOtherPlayerSeesTheCarMoveAndTheSteeringAngleAndAsksForTheSeatOnce) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  const Car car = BuildCar(ann, {0, 3, 0});
  Frames(5);
  DriverSeat* annSeat = In<DriverSeat>(ann, car.seat);
  DriverSeat* bobSeat = In<DriverSeat>(bob, car.seat);
  game::Root* annRoot = In<game::Root>(ann, car.root);
  game::Root* bobRoot = In<game::Root>(bob, car.root);
  ASSERT_TRUE(annSeat && bobSeat && annRoot && bobRoot);
  annSeat->SetPlayer(ann.UserId());
  // Without gravity the car keeps its 4 m/s along z, so it passes the 2 m checked below after half
  // a second and does not fall meanwhile.
  annRoot->rigidbody()->SetUseGravity(false);
  annRoot->rigidbody()->SetVelocity({0, 0, 4});
  for (int i = 0; i < 50; ++i) {
    annSeat->SetWheelRotation(30.f);
    Frames(1);
  }
  EXPECT_EQ(bobSeat->playerInside(), ann.UserId()) << "the driver is seated there too";
  EXPECT_FLOAT_EQ(bobSeat->WheelRotation, 30.f) << "streamed";
  EXPECT_GT(bobRoot->transform()->position().z, 2.f) << "the other sees the car move";
  EXPECT_FALSE(annSeat->ownershipRequested) << "the owner asks nobody";

  int requests = 0;
  for (int i = 0; i < 20; ++i) {
    // Counts the changes of the flag from false to true, not the frames in which it is set. Bob
    // steers in each of the 20 frames, so asking again while waiting, or after control has come,
    // would raise the count above 1.
    const bool before = bobSeat->ownershipRequested;
    bobSeat->SetWheelRotation(-30.f);
    if (!before && bobSeat->ownershipRequested) ++requests;
    Frames(1);
  }
  EXPECT_EQ(requests, 1) << "asked once until control arrived";
  EXPECT_TRUE(bobSeat->GetComponent<NetworkView>()->IsMine());
  EXPECT_FALSE(bobSeat->ownershipRequested) << "cleared when control arrived";
  Frames(5);
  // The opposite sign tells the new stream from the old one: a copy that had stopped receiving
  // would still show 30.
  EXPECT_FLOAT_EQ(annSeat->WheelRotation, -30.f) << "now bob's stream";
}

TEST_F(SeatRoom, EjectFromAnotherPlayerUnseatsTheOccupantOnItsOwnDevice) {
  game::RegisterPlayerContent();
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  const Car car = BuildCar(ann, {0, 3, 0});
  Frames(5);
  DriverSeat* annSeat = In<DriverSeat>(ann, car.seat);
  DriverSeat* bobSeat = In<DriverSeat>(bob, car.seat);
  In<game::Root>(ann, car.root)->rigidbody()->SetIsKinematic(true);
  GameObject* playerObject = GameObject::Create("Player");
  game::BuildPlayerObject(*playerObject, false);
  Frames(2);
  game::PlayerController* player = game::PlayerController::Instance.get();
  ASSERT_NE(player, nullptr);
  GameObject* driving = GameObject::Create("CarController");
  // Switched off before the component is added, so the driving input stays idle until someone
  // enters a vehicle.
  driving->SetActive(false);
  // The manager and the car controller need each other: the manager holds the object to switch on,
  // the controller holds the manager.
  auto manager = std::make_shared<game::CamerasManager>();
  manager->carControllerObject = driving;
  driving->AddComponent<game::CarController>()->CamerasManager = manager;
  // Two steps seat the player: SetPlayer writes the user's name into the seat for the whole room,
  // and EnterVehicle acts on this device, where the player object ends up as a child of the seat.
  annSeat->SetPlayer(ann.UserId());
  manager->EnterVehicle(annSeat->transform());
  Frames(3);
  ASSERT_EQ(annSeat->player.get(), player);
  ASSERT_EQ(player->transform()->parent(), annSeat->transform());
  EXPECT_EQ(bobSeat->playerInside(), ann.UserId());

  bobSeat->Eject();  // nobody sits in bob's copy: it asks the others
  Frames(5);
  EXPECT_EQ(player->transform()->parent(), nullptr) << "ann's device takes her out";
  EXPECT_EQ(annSeat->player.get(), nullptr);
  EXPECT_TRUE(bobSeat->playerInside().empty()) << "and frees the seat for everyone";

  // Deleting the seat on bob's side while ann sits in it: she is let out, not deleted with it.
  annSeat->SetPlayer(ann.UserId());
  manager->EnterVehicle(annSeat->transform());
  Frames(3);
  ASSERT_EQ(player->transform()->parent(), annSeat->transform());
  bobSeat->multiblock()->Destroy();
  Frames(5);
  // Checked before `player` is used again, since that plain pointer would dangle had the player
  // been destroyed along with the seat it was a child of.
  ASSERT_TRUE(game::PlayerController::Instance) << "the player outlives the seat";
  EXPECT_EQ(player->transform()->parent(), nullptr);
  EXPECT_EQ(In<DriverSeat>(ann, car.seat), nullptr) << "the seat is gone for everyone";
}

TEST_F(SeatRoom, ALegsHeightForceAndJoinReachTheOtherPlayer) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  game::Root* base = game::Root::Create({0, 3, 0}, Quaternion::identity, &ann);
  base->rigidbody()->SetIsKinematic(true);
  GameObject* legObject = ann.Instantiate("blocks/suspension", {0, 3, 0}, Quaternion::identity);
  ASSERT_TRUE(legObject->GetComponent<game::MultiBlock>()->SetRoot(base, true));
  game::Root* load = game::Root::Create({0, 4, 0}, Quaternion::identity, &ann);
  GameObject* top = ann.Instantiate("blocks/block", {0, 4, 0}, Quaternion::identity);
  ASSERT_TRUE(top->GetComponent<game::MultiBlock>()->SetRoot(load, true));
  Step(2);  // ann's leg makes its plate; bob's copies (in this one world) are not there yet
  auto* annLeg = legObject->GetComponent<game::Suspension>();
  // The block at y = 4 is one unit above the leg, where the leg finds it as its load.
  annLeg->ConnectUpside();
  ASSERT_TRUE(annLeg->connected());
  annLeg->SetHeight(3);
  annLeg->SetForce(2500.f);
  // Bob gets everything within these frames: the objects, the leg's settings and the join. His leg
  // did not exist when ann made the changes, so they must still reach a copy that is created
  // later.
  Frames(10);
  game::Suspension* bobLeg = In<game::Suspension>(bob, Id(annLeg));
  ASSERT_NE(bobLeg, nullptr);
  EXPECT_EQ(bobLeg->height, 3) << "the height set from the popup is replicated";
  EXPECT_EQ(bobLeg->force, 2500.f);
  EXPECT_TRUE(bobLeg->connected()) << "the other copy joins the same load";
  // Both loads stand in this one world, so the test makes sure that bob's leg took his own copy
  // and not ann's.
  EXPECT_EQ(bobLeg->connectedMultiblock->Root(), In<game::Root>(bob, Id(load)));
}

TEST_F(SeatRoom, TakingALegsPlateTakesItsSpring) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  game::Root* base = game::Root::Create({0, 3, 0}, Quaternion::identity, &ann);
  base->rigidbody()->SetIsKinematic(true);
  GameObject* legObject = ann.Instantiate("blocks/suspension", {0, 3, 0}, Quaternion::identity);
  ASSERT_TRUE(legObject->GetComponent<game::MultiBlock>()->SetRoot(base, true));
  Frames(10);
  auto* annLeg = legObject->GetComponent<game::Suspension>();
  game::Suspension* bobLeg = In<game::Suspension>(bob, Id(annLeg));
  game::Root* bobBase = In<game::Root>(bob, Id(base));
  ASSERT_TRUE(bobLeg && bobBase && bobLeg->springSync && bobLeg->jointRoot);
  // Ann created the leg, so its spring starts out as hers. Without this check, the one after the
  // takeover would prove nothing.
  ASSERT_FALSE(bobLeg->springSync->isMaster());
  // On bob's side the leg stands on the ground: its plate is the top of what he takes.
  bobBase->gameObject()->SetTag("Terrain");
  // Only the plate's root is taken here. The spring has a sync of its own, which has to follow
  // without being asked for.
  bobLeg->jointRoot->SetMaster();
  Frames(5);
  EXPECT_TRUE(bobLeg->jointRoot->isMaster());
  EXPECT_TRUE(bobLeg->springSync->isMaster()) << "the spring goes with the plate";
  EXPECT_FALSE(annLeg->springSync->isMaster());
}

TEST_F(SeatRoom, EnteringTakesTheWholeMachineUnlessAnotherPlayerCarriesIt) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  const Car car = BuildCar(ann, {0, 3, 0});
  Frames(5);
  game::Root* annRoot = In<game::Root>(ann, car.root);
  game::Root* bobRoot = In<game::Root>(bob, car.root);
  DriverSeat* bobSeat = In<DriverSeat>(bob, car.seat);
  ASSERT_TRUE(annRoot && bobRoot && bobSeat);
  annRoot->rigidbody()->SetIsKinematic(true);
  // Bob aims at his own copy of the seat: only his copies are on the layer he aims on.
  game::BuildController* build = LookingAt(bobSeat);
  // The mask holds the seat layer alone, so the aim passes through ann's copies at the same place
  // and meets bob's seat.
  build->PreviewLayerMask = 1 << kSeatLayer;

  annRoot->SetControlledBy(ann.UserId());
  Frames(5);
  // The mark must have reached bob's copy before he clicks, because it is his side that has to
  // refuse.
  ASSERT_EQ(bobRoot->controlledByUser, ann.UserId());
  build->EnterVehicleClicked();
  Frames(5);
  EXPECT_FALSE(bobRoot->isMaster()) << "a machine another player carries is not taken";
  EXPECT_TRUE(annRoot->isMaster());

  annRoot->SetControlledBy("");
  Frames(5);
  // The same click as before, with only the mark gone, so the mark alone explains the earlier
  // refusal.
  build->EnterVehicleClicked();
  Frames(5);
  EXPECT_TRUE(bobRoot->isMaster()) << "entering takes the machine";
  EXPECT_FALSE(annRoot->isMaster());
}

TEST_F(SeatRoom, TheSetupButtonLeavesAMachineAnotherPlayerCarriesAndTakesTheMachineItEnters) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  const Car car = BuildCar(ann, {0, 3, 0});
  Frames(5);
  game::Root* annRoot = In<game::Root>(ann, car.root);
  game::Root* bobRoot = In<game::Root>(bob, car.root);
  DriverSeat* annSeat = In<DriverSeat>(ann, car.seat);
  DriverSeat* bobSeat = In<DriverSeat>(bob, car.seat);
  ASSERT_TRUE(annRoot && bobRoot && annSeat && bobSeat);
  annRoot->rigidbody()->SetIsKinematic(true);
  // The scene's driving input, idle until someone sits down.
  GameObject* driving = GameObject::Create("CarController");
  driving->SetActive(false);
  driving->AddComponent<game::CarController>();
  // Bob looks at his own copy of the seat, and his HUD has the setup button.
  game::BuildController* build = LookingAt(bobSeat);
  // The setup button goes by buttonsMask, not by the PreviewLayerMask that the direct enter click
  // aims with.
  build->buttonsMask = 1 << kSeatLayer;
  GameObject* setupButton = GameObject::Create("Setup");
  game::BuildLinks::hud.setupButton = setupButton;

  annRoot->SetControlledBy(ann.UserId());
  Frames(5);
  ASSERT_EQ(bobRoot->controlledByUser, ann.UserId());
  EXPECT_FALSE(setupButton->activeSelf()) << "no enter button for a machine another player carries";
  // Called although the button is hidden, so the click itself has to refuse and cannot rely on the
  // HUD.
  build->SetupClicked();  // what the HUD's button calls
  Frames(5);
  EXPECT_TRUE(bobSeat->playerInside().empty()) << "bob does not sit down in a machine ann carries";
  EXPECT_TRUE(annSeat->playerInside().empty());
  EXPECT_EQ(bobRoot->controlledByUser, ann.UserId()) << "the carry mark stands on bob's copy";
  EXPECT_TRUE(annRoot->isMaster());
  EXPECT_FALSE(bobRoot->isMaster());

  annRoot->SetControlledBy("");
  Frames(5);
  EXPECT_TRUE(setupButton->activeSelf()) << "the machine is free: bob may enter";
  build->SetupClicked();
  Frames(5);
  // Seat and machine are separate pieces of state: bob's name must stand in both copies of the
  // seat, and the root must have changed its master from ann to bob.
  EXPECT_EQ(bobSeat->playerInside(), bob.UserId());
  EXPECT_EQ(annSeat->playerInside(), bob.UserId()) << "ann sees the seat taken";
  EXPECT_TRUE(bobRoot->isMaster()) << "entering takes the machine";
  EXPECT_FALSE(annRoot->isMaster());
  // The HUD links are static and outlive the test, so they are cleared to keep the next one from
  // finding this button.
  game::BuildLinks::hud = {};
}

}  // namespace
