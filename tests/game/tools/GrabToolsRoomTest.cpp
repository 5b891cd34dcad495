/*
 * Lets two clients of one room use grab and push tools on the same machine and checks what the
 * other client's copy shows. Ann creates the machine and owns it at first; both copies live in one
 * scene, told apart by layer. A tool acts on the copy its player aims at, and Frames then carries
 * the messages across, so a check on the other copy has to come after some frames.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ControlsKit.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Image.h"
#include "game/construction/BuildLinks.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/tools/ControllerTool.h"
#include "game/tools/ForcePushTool.h"
#include "game/tools/GravityGunTool.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kHidden = 2;  // the first player's copies: out of the default ray casts

// Two players in one world: the first one's copies sit on a layer of their own, so each player's
// tool aims at that player's own copy.
class GrabToolsInRoom : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    BuildLinks::Reset();
    RegisterConstructionContent();
    BuildConstructionSceneObjects();
    // Objects a client spawns by path come from the engine's templates, so the construction
    // content has to be registered before anything is spawned in the room.
    NetworkClient::instantiateTemplate = [](const std::string& path, const Vector3& p, const Quaternion& q) {
      return engine::Instantiate(path, p, q);
    };
    // Both copies of a machine stand at the same point. With contacts left on, they would shove
    // each other apart and disturb the velocities and positions under test; the pairs include each
    // layer with itself.
    for (int a : {0, kHidden, 8})
      for (int b : {0, kHidden, 8}) Physics::IgnoreLayerCollision(a, b, true);
    StartServer();
    slider = GameObject::Create("ForceSlider")->AddComponent<Image>();
    BuildLinks::hud.forceSlider = slider;
    ControlsKit::Current().Add("Delete", KitControlType::Button);
    ControlsKit::Current().Add("Action", KitControlType::Button);
    ann = &CreateRoomWith({"ann", "bob"});
    bob = clients[1].get();
  }
  // The controls, templates and build links are global, so they are emptied for the next test. The
  // templates go after the room has been torn down.
  void TearDown() override {
    ControlsKit::Current().Clear();
    RoomFixture::TearDown();
    for (const std::string& path : ConstructionTemplatePaths()) TemplateRegistry::Unregister(path);
    BuildLinks::Reset();
  }
  // Each round pumps the network, steps the world and only then updates the driven tool, which
  // therefore sees that frame's messages and input. No build controller runs the tools in this
  // fixture: a test that needs a charge to grow must pass its tool in.
  void Frames(int n, IToolControl* driven = nullptr) {
    for (int i = 0; i < n; ++i) {
      Pump(1, frameDelta);
      Step();
      if (driven) driven->UpdateControl();
    }
  }
  // Finds the given client's own copy by view id. The result is null when that client has no such
  // view or the object lacks the component, so a test expecting a copy to vanish can ask without
  // crashing.
  template <class T>
  static T* In(NetworkClient& c, int viewId) {
    NetworkView* v = c.FindView(viewId);
    return v ? v->GetComponent<T>() : nullptr;
  }
  // A floating one-block machine of ann's at (0, 4, 0); ann's copy is moved out of bob's aim.
  int Crate(float mass = 1.f) {
    Root* crate = Root::Create(Vector3(0, 4, 0), Quaternion::identity, ann);
    GameObject* part = ann->Instantiate("blocks/block", Vector3(0, 4, 0), Quaternion::identity);
    EXPECT_TRUE(part->GetComponent<MultiBlock>()->SetRoot(crate, true));
    crate->rigidbody()->SetUseGravity(false);
    crate->rigidbody()->SetMass(mass);
    // The id is returned rather than the Root, because each client has its own Root object and the
    // view id is what they share.
    const int id = crate->GetComponent<NetworkView>()->viewID();
    Frames(5);
    // A layer belongs to a single object, not to its children, so each one is moved, inactive ones
    // included. Bob's copy keeps its layer and stays in his aim.
    for (Transform* t : crate->gameObject()->GetComponentsInChildren<Transform>(true))
      t->gameObject()->SetLayer(kHidden);
    return id;
  }
  Transform* Camera() {
    Transform* cam = GameObject::Create("Camera")->transform();
    cam->SetPosition(Vector3(0, 4, -5));
    return cam;
  }
  // Builds a tool whose aim is limited to the copies in `mask`: `1 << kHidden` for ann's, `1 << 0`
  // for bob's. It does not select the tool; the tests do so for the gravity gun.
  template <class T>
  std::shared_ptr<T> Tool(int mask) {
    auto tool = std::make_shared<T>();
    tool->toolObject = GameObject::Create("Model");
    tool->layerMask = mask;
    tool->equipClip = tool->useClip = tool->secondUseClip = -1;
    return tool;
  }

  NetworkClient* ann = nullptr;
  NetworkClient* bob = nullptr;
  Image* slider = nullptr;
};

TEST_F(GrabToolsInRoom, NobodyTakesAMachineAnotherPlayerHoldsUntilTheyLetGo) {
  const int id = Crate();
  auto annTool = Tool<ControllerTool>(1 << kHidden);
  annTool->lookTransform = Camera();
  auto bobTool = Tool<GravityGunTool>(1 << 0);
  bobTool->cameraTransform = Camera();
  bobTool->Select();

  annTool->UpdateTarget();
  ASSERT_TRUE(annTool->holding());
  Frames(5);
  EXPECT_EQ(In<Root>(*bob, id)->controlledByUser, ann->UserId());
  // Bob aims at his own copy, so the refusal rests on the user id that has just reached it over
  // the network.
  bobTool->UpdateTarget();
  Frames(5);
  EXPECT_FALSE(bobTool->holding());
  EXPECT_EQ(ann->FindView(id)->ownerActorNr(), ann->ActorNumber()) << "nor is it taken over";

  annTool->Drop();
  Frames(5);
  EXPECT_EQ(In<Root>(*bob, id)->controlledByUser, "");
  bobTool->UpdateTarget();
  ASSERT_TRUE(bobTool->holding());
  Frames(5);
  EXPECT_EQ(In<Root>(*ann, id)->controlledByUser, bob->UserId());
  // A successful grab moves the network ownership as well as the mark: the machine was ann's until
  // now.
  EXPECT_EQ(ann->FindView(id)->ownerActorNr(), bob->ActorNumber());
  annTool->UpdateTarget();
  EXPECT_FALSE(annTool->holding());
}

TEST_F(GrabToolsInRoom, AHolderWhoLeavesTheRoomReleasesTheMachine) {
  const int id = Crate();
  auto bobTool = Tool<ControllerTool>(1 << 0);
  bobTool->lookTransform = Camera();
  bobTool->UpdateTarget();
  ASSERT_TRUE(bobTool->holding());
  Frames(5);
  Root* annsCopy = In<Root>(*ann, id);
  ASSERT_EQ(annsCopy->controlledByUser, bob->UserId());
  // As a copy that follows the holder's stream.
  annsCopy->rigidbody()->SetIsKinematic(true);

  bob->LeaveRoom();
  Frames(10);
  // Looked up afresh, since the leave could have destroyed the machine and left the old pointer
  // dangling.
  annsCopy = In<Root>(*ann, id);
  ASSERT_NE(annsCopy, nullptr);
  EXPECT_EQ(annsCopy->controlledByUser, "");
  EXPECT_FALSE(annsCopy->rigidbody()->isKinematic()) << "the master simulates it again";
  EXPECT_TRUE(Logged("was held by a player who left; released"));

  // Cid saw none of the earlier messages, so this checks the state the room hands to a joiner,
  // where the old holder's id must not linger.
  NetworkClient& cid = AddClient("cid");
  cid.JoinRoom("room");
  Frames(10);
  ASSERT_NE(In<Root>(cid, id), nullptr);
  EXPECT_EQ(In<Root>(cid, id)->controlledByUser, "") << "a late joiner finds it free";
}

TEST_F(GrabToolsInRoom, APushOnAnotherPlayersMachineReachesItsOwnerOnce) {
  const int id = Crate(2.f);
  // A mask of 0 would match no layer, yet the push lands: this tool does not aim by layerMask.
  // Ann's copy is kept out of its way by kHidden alone.
  auto bobTool = Tool<ForcePushTool>(0);
  bobTool->cameraTransform = Camera();
  slider->SetFillAmount(1.f);
  bobTool->Use();
  Frames(5);
  // A push applied twice would read 20 here instead of 20 / 2 = 10.
  EXPECT_NEAR(In<Root>(*ann, id)->rigidbody()->velocity().z, 10.f, 0.05f) << "20 on a mass of 2, once";
}

TEST_F(GrabToolsInRoom, AFullDeleteChargeOfAHeldMachineDestroysItForEveryone) {
  const int id = Crate();
  auto bobTool = Tool<GravityGunTool>(1 << 0);
  bobTool->cameraTransform = Camera();
  bobTool->Select();
  bobTool->UpdateTarget();
  ASSERT_TRUE(bobTool->holding());
  Frames(5, bobTool.get());
  ControlsKit::QueuePress("Delete");
  // Holds the key long enough for the full charge, with the tool updated in each frame; the later
  // frames leave time for the removal to reach ann.
  Frames(60, bobTool.get());
  ControlsKit::QueueRelease("Delete");
  Frames(20, bobTool.get());
  EXPECT_EQ(ann->FindView(id), nullptr);
  EXPECT_EQ(bob->FindView(id), nullptr);
  EXPECT_FALSE(bobTool->holding());
}

}  // namespace
