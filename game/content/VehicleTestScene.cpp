// "test_car": the car of the driving scenario on open ground, for pictures of a drive.
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/constants/GameConstants.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/Connection.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/content/VehicleContent.h"
#include "game/logic/ItemsConnector.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerBuilder.h"
#include "game/player/PlayerController.h"
#include "game/player/RyCameraController.h"
#include "game/propulsion/CamerasManager.h"
#include "game/propulsion/CarController.h"
#include "game/propulsion/CarUI.h"
#include "game/propulsion/DriverSeat.h"
#include "game/propulsion/Engine.h"
#include "game/propulsion/EngineMechanism.h"
#include "game/propulsion/Suspension.h"

namespace game {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Seats the local player in the scene's car once both exist.
class TestCarSeating : public engine::Behaviour {
  TINKER_COMPONENT(TestCarSeating)
 public:
  // Set right after the component is added, before Start runs.
  engine::Ref<DriverSeat> seat;
  // The player may not exist yet, so the waiting is done in a routine spread over frames.
  void Start() override { StartRoutine(Seat()); }

 private:
  engine::Routine Seat() {
    while (!PlayerController::Instance) co_await engine::NextFrame();
    // One more frame gives components created along with the player time to start.
    co_await engine::NextFrame();
    // The legs join the chassis above them first.
    for (Suspension* leg : engine::FindObjectsOfType<Suspension>()) leg->ConnectUpside();
    CarController::Enter(seat.get());
  }
};

namespace {

// Returns null when the template gives no object or no MultiBlock. With a null `root` the part
// stays loose, for callers that must change it or hang it before it joins a root.
MultiBlock* Put(Root* root, const char* path, const Vector3& at, const Quaternion& turn = Quaternion::identity) {
  GameObject* go = engine::Instantiate(path, at, turn);
  MultiBlock* m = go ? go->GetComponent<MultiBlock>() : nullptr;
  if (m && root) m->SetRoot(root, true);
  return m;
}

// A bearing on the face of `block` toward `outward` with `part` hung on it, as the placement
// tools make them.
Bearing* Hang(Block& block, const Vector3& outward, MultiBlock& part, bool bySeat, bool byEngine) {
  // The middle of the face, half a cell from the block's centre: for a block at (1, 0, 2) and
  // outward down this is (1, -0.5, 2), without any rotation.
  const Vector3 at = block.transform()->TransformPoint(outward * 0.5f);
  GameObject* object =
      engine::Instantiate("blocks/BearingPrefab", at,
                          Quaternion::FromToRotation(Vector3::up, block.transform()->TransformDirection(outward)));
  auto* bearing = object->GetComponent<Bearing>();
  bearing->SetIndificator("bearing");
  block.SetBearing(object);
  bearing->IsControlledBySeat = bySeat;
  bearing->IsControlledByEngine = byEngine;
  // Neutral means that neither the seat nor an engine turns the bearing.
  bearing->IsNeutral = !(bySeat || byEngine);
  // `block` must already belong to a root, since the new body is joined to that one. Whatever
  // carries a further bearing therefore has to be hung first.
  Root* parent = block.Root.get();
  Root* r = Root::CreateHanging("blocks/objectjoint", part.transform()->position(), part.transform()->rotation());
  engine::ConfigurableJoint* joint = r->configurableJoint();
  r->SetMultiblockAttachedToBearing(&part);
  r->ConfigurableJointSetConnectedBody(parent);
  parent->AddRigidbody(r->rigidbody());
  block.AddJoint(joint);
  r->SetConfigurableJointDirection(block.GetSideByPosition(at), &block, part.Blocks()[0].get());
  // With all three linear axes locked the hung body cannot leave the bearing; only rotation is
  // left to it.
  joint->SetXMotion(engine::ConfigurableJointMotion::Locked);
  joint->SetYMotion(engine::ConfigurableJointMotion::Locked);
  joint->SetZMotion(engine::ConfigurableJointMotion::Locked);
  // The seat is tested first, so a bearing marked for both would get the seat's drive.
  const engine::JointDrive& drive = bySeat     ? GameConstants::SeatDrive
                                    : byEngine ? GameConstants::MotorDrive
                                               : GameConstants::FreeDrive;
  joint->SetAngularXDrive(drive);
  joint->SetAngularYZDrive(drive);
  r->SetConnectionSide(bearing->Side);
  r->SetMultiBlockConnectedTo(bearing->connectedToMultiBlock.get());
  // Joined bodies ignore each other's colliders by default; this keeps the hung part colliding
  // with its carrier.
  joint->SetEnableCollision(true);
  // The part moves to its new root once the joint is set up, and the joint is synchronised last,
  // when both are final.
  part.SetRoot(r, true);
  r->SyncJoint();
  return bearing;
}

}  // namespace

void VehicleContent::BuildTestCarScene() {
  auto* sun = GameObject::Create("Sun")->AddComponent<engine::Light>();
  sun->transform()->SetEulerAngles({50, -30, 0});
  sun->intensity = 1.1f;
  GameObject* ground = GameObject::Create("Ground");
  // The slab is 1 thick and centred at -0.5, so its top lies at y 0.
  ground->transform()->SetPosition({0.f, -0.5f, 0.f});
  ground->transform()->SetLocalScale({200.f, 1.f, 200.f});
  ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3::one);
  ground->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::CreateCube(1.f));
  auto grass = std::make_shared<engine::Material>();
  grass->SetColor(engine::Color(0.45f, 0.6f, 0.4f, 1.f));
  ground->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(grass);
  for (int i = 0; i < 12; ++i) {
    // Markers along the road, so the picture shows the car has gone somewhere.
    GameObject* post = GameObject::Create("Post");
    // The posts stand from z -20 to 35, ahead of the car's start at z -26 and to its right. They
    // have no colliders.
    post->transform()->SetPosition({4.f, 0.5f, -20.f + 5.f * float(i)});
    post->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::CreateCube(1.f));
    auto m = std::make_shared<engine::Material>();
    m->SetColor(i % 2 ? engine::Color(0.9f, 0.3f, 0.25f, 1.f) : engine::Color(0.95f, 0.95f, 0.95f, 1.f));
    post->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(m);
  }
  // Has to exist before the wire is drawn below through ItemsConnector::Instance.
  GameObject::Create("ItemsConnector")->AddComponent<ItemsConnector>();

  // The driving set-up of a game scene, without its HUD.
  GameObject* walking = GameObject::Create("CharacterUI");
  GameObject* panel = GameObject::Create("CarUI");
  panel->AddComponent<CarUI>();
  panel->SetActive(false);
  RyCameraController* rig = BuildCameraRig(nullptr, nullptr);
  GameObject* drivingObject = GameObject::Create("CarController");
  // Inactive before CarController is added, so that the controller does not wake without its
  // CamerasManager.
  drivingObject->SetActive(false);
  auto manager = std::make_shared<CamerasManager>();
  manager->characterUI = walking;
  manager->carUI = panel;
  manager->carCamera = rig->cameraController->camera->gameObject();
  manager->carCameraTarget = rig->transform();
  manager->carControllerObject = drivingObject;
  drivingObject->AddComponent<CarController>()->CamerasManager = manager;

  // The car: a frame on four wheels, four suspensions, and the chassis with seat and engine.
  const Vector3 at(0.f, 1.8f, -26.f);
  // The wheels' centres end up one below the frame, at y 0.8; with a radius of 0.7 the car starts
  // 0.1 above the ground and settles from there.
  Root* frame = Root::Create(at, Quaternion::identity);
  Root* chassis = Root::Create(at + Vector3(0.f, 2.f, 0.f), Quaternion::identity);
  for (int x = -1; x <= 1; ++x)
    for (int z = -2; z <= 2; ++z) {
      Put(frame, "blocks/block", at + Vector3(float(x), 0.f, float(z)));
      Put(chassis, "blocks/block", at + Vector3(float(x), 2.f, float(z)));
    }
  // One leg stands on each corner of the frame. A leg's plate tops out 1.5 above the frame's
  // centre, exactly where the underside of the chassis blocks lies.
  for (float x : {-1.f, 1.f})
    for (float z : {-2.f, 2.f}) Put(frame, "blocks/suspension", at + Vector3(x, 1.f, z));
  MultiBlock* seatPart = Put(chassis, "blocks/driverseat", at + Vector3(0.f, 3.f, 0.f));
  auto* seat = seatPart->GetComponent<DriverSeat>();
  // Made without a root, so that the part already counts as an engine when the chassis takes it
  // in.
  MultiBlock* enginePart = Put(nullptr, "blocks/block", at + Vector3(0.f, 3.f, -1.f));
  enginePart->ItemType = ItemKind::Engine;
  enginePart->SetRoot(chassis, true);
  auto* engine = enginePart->gameObject()->AddComponent<Engine>();
  engine->SetMaxSpeed(10.f);
  Connection* engineEnd =
      AddWireEnd(*enginePart->gameObject(), enginePart->gameObject(), {0.35f, 0.6f, 0.35f}, engine::Color::red);
  ItemsConnector::Instance->CreateLine(seat->Connection.get(), engineEnd, engine::Color::white);
  // The wire above is the visible link; the seat's list of mechanisms and the engine's input are
  // set here directly.
  seat->mechanisms.emplace_back(engine);
  engine->SetInputConnected(true);

  for (float x : {-1.f, 1.f}) {
    const Vector3 out = x < 0 ? Vector3::left : Vector3::right;
    // The rear carrier is fixed to the frame, while the front one hangs on a bearing and can
    // steer.
    Block* axle = Put(frame, "blocks/block", at + Vector3(x, -1.f, -2.f))->Blocks()[0].get();
    Block* corner = nullptr;
    // Finds the frame block at the front corner by its position, since the loop that placed it
    // kept no pointers. The leg above it is a full cell away and cannot match.
    for (auto& m : frame->MultiBlocks())
      if (Vector3::Distance(m->transform()->position(), at + Vector3(x, 0.f, 2.f)) < 0.1f)
        corner = m->Blocks()[0].get();
    MultiBlock* knuckle = Put(nullptr, "blocks/block", at + Vector3(x, -1.f, 2.f));
    // This gives the knuckle its root, which the wheel hung on it below needs.
    seat->Bearings.emplace_back(Hang(*corner, Vector3::down, *knuckle, true, false));
    for (Block* carrier : {axle, knuckle->Blocks()[0].get()}) {
      // The left wheels are turned round so that their offset along x points away from the car.
      MultiBlock* wheel = Put(nullptr, "blocks/wheel", carrier->transform()->position() + out,
                              x < 0 ? Quaternion::Euler(0.f, 180.f, 0.f) : Quaternion::identity);
      Bearing* b = Hang(*carrier, out, *wheel, false, true);
      // Both the front and the rear wheels are added, so the engine drives all four.
      engine->Bearings.emplace_back(b);
      // Turned the way that rolls toward the seat's front (the wiring tool's reverse button).
      carrier->ToggleMultiplier(b->Side);
    }
  }
  GameObject::Create("Seating")->AddComponent<TestCarSeating>()->seat = seat;

  GameObject* player = GameObject::Create("Player");
  // Beside the car, on the side without posts, until the seating routine moves the player in.
  player->transform()->SetPosition({-4.f, 1.f, -26.f});
  BuildPlayerObject(*player, false);
}

}  // namespace game
