/*
 * Holds the state and entry points of one player, shared by input, held items, hat, movement and
 * replication. The controls leave requests such as `crouchRequested` or call methods such as
 * `Jump`, and the engine callbacks near the bottom forward to virtual steps. When the owner
 * changes an item or hat it alters its own copy and sends a call by name; the handler registered
 * under that name in `rpcs_` repeats the change on the other copies. The item and hat handlers
 * first ask `FromController` and drop the call when it answers false.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/net/RemoteCalls.h"
#include "game/player/IKHelper.h"
#include "game/propulsion/DriverSeat.h"

namespace engine {
class Camera;
class Collider;
class NetworkView;
class RenderComponent;
class Rigidbody;
class TextMesh;
}  // namespace engine

namespace game {

class BuildController;
class HandsIK;
class MultiplayerAnimator;
class PlayerAudio;
class PlayerLook;
struct PlayerItemInfo;

// The first-person player. The copy this client owns (no network view, or a view that is mine)
// reads input, moves by forces on its body and drives the animator; other players' copies
// switch their own logic off at start and follow remote calls.
class PlayerController : public engine::Behaviour {
  TINKER_COMPONENT(PlayerController)
 public:
  static engine::Ref<PlayerController> Instance;
  // Desktop mouse-and-keyboard controls are in use (never on a phone; on desktop only once the
  // local player exists and does not force the touch layout).
  static bool isntMobile();

  engine::Ref<engine::Camera> screenshootCamera;
  engine::Ref<engine::Camera> uiCamera;
  bool forceMobileInput = false;
  // Mount for the worn hat. `RemoveHat` clears all its children, so nothing that must survive a
  // change of hat can hang here.
  engine::Ref<engine::Transform> hat;
  engine::Ref<engine::Camera> camera;
  engine::Ref<HandsIK> handsIK;
  engine::Ref<engine::RenderComponent> model;
  // Child order is part of the network contract: `SetGameObjectActive` carries a bare sibling
  // index, so the tool models must stand in the same order on all clients. `ChangeItem` leaves
  // child 0 as it is when it switches the tools off.
  engine::Ref<engine::Transform> tools;
  float gravityMultipier = 1.f;
  float lifeTime = 0.f;
  bool debug = false;
  engine::Ref<engine::Transform> body;
  bool isJumping = false;
  float speed = 0.f;
  engine::Vector2 moveDirection;
  float jumpForce = 2.5f;
  bool jumpRequested = false;
  std::string userID;
  // Source of the hand poses. `ChangeItem` and `SetTool` set it directly, `SelectTool` and
  // `DiscardTool` on a remote call; while it is null the IK getters fall back to the free hands.
  engine::Ref<IKHelper> currentTool;
  float maxSpeed = 7.f;
  engine::Ref<engine::Transform> freeLeftHand, freeRightHand;
  // `rightHand` is a movable mount: the right-hand getters shift it onto the held tool's grip
  // before they read it.
  engine::Ref<engine::Transform> leftHand, rightHand;
  engine::Ref<DriverSeat> seat;
  bool init = false;
  engine::Ref<PlayerAudio> playerAudio;
  // A toggle request, not the wanted pose: two flips before it is acted on cancel each other out.
  bool crouchRequested = false;
  bool isCrouched = false;
  engine::RoutineHandle jumpRoutine;
  engine::Ref<engine::Transform> spawnPoint;
  // All bits are set, so no layer is excluded until a narrower mask is assigned.
  int groundLayer = ~0;
  engine::Ref<engine::Transform> head;
  engine::Ref<engine::Transform> headHelper;
  // Mount for a held block. `ChangeItem` destroys whatever hangs under it, even when the new item
  // is null.
  engine::Ref<engine::Transform> blocksHand;
  float moveBlend = 0.f;
  // A remote copy's collider height; standing until the owner says otherwise.
  float heightTarget = 1.f;
  engine::RoutineHandle crouchRoutine;
  engine::Ref<engine::Transform> groundedCheck;
  bool wasGrounded = false;
  engine::Ref<engine::Transform> collider;
  engine::Ref<engine::Collider> headCollider;
  float baseSpeed = 7.f;
  engine::Ref<engine::TextMesh> nicknameText;
  std::string nickname;
  bool isRunning = false;
  // True while the skin subscription is live. It keeps a repeated `OnEnable` from subscribing
  // twice and tells `OnDisable` whether there is anything to drop.
  bool hatSubscribed = false;
  engine::Vector3 sitPosition;
  engine::Vector2 lastInput;
  // The player's build controller, found among its children when the player starts.
  engine::Ref<BuildController> buildController;

  // Cached lookups.
  PlayerLook* playerLook();
  MultiplayerAnimator* multiplayerAnimator();
  engine::NetworkView* networkView();
  engine::Rigidbody* rigidbody();
  bool isGrounded() const;
  bool canStand() const;
  bool IsRemoteCopy();

  void Jump();
  void Crouch() { crouchRequested = !crouchRequested; }
  void SetSpeed(float value) { maxSpeed = value; }
  void StartRun();
  void StopRun();
  void Log(const std::string& message) const;

  // Controls.
  void GetInput();
  void MouseStep();
  void OnRemoveButton();
  void OnMassiveButton();
  void OnRotateXButton();
  void OnRotateYButton();
  void OnRotateZButton();
  void OnCrouchButton() { crouchRequested = !crouchRequested; }
  void OnJumpButton() { Jump(); }

  // Held items and hat.
  void ChangeItem(const PlayerItemInfo* item);
  void SetTool(const PlayerItemInfo* item);
  // Shares its name with `SetActive(bool)` below, and the argument count alone picks between them:
  // this form switches a single child of `tools`, here and on the other copies.
  void SetActive(int index, bool active);
  void DiscardTool(const engine::NetMessageInfo& info);
  void SelectTool(std::string id, const engine::NetMessageInfo& info);
  void SetGameObjectActive(int index, bool active, const engine::NetMessageInfo& info);
  void SetHat();
  void OnSetHat(const std::string& path, bool found);
  void RPCSetHat(std::string id, const engine::NetMessageInfo& info);
  // Not const, unlike the left-hand pair: asking for the pose moves `rightHand` as a side effect.
  engine::Vector3 rightHandIKPositon();
  engine::Quaternion rightHandIKRotation();
  engine::Vector3 leftHandIKPositon() const;
  engine::Quaternion leftHandIKRotation() const;

  // Replication.
  void SetParent(engine::Transform* child, engine::Transform* parent);
  void RPCSetParent(int childId, int parentId, const engine::NetMessageInfo& info);
  void SetUserID();
  void RPCSetUserID(std::string id, const engine::NetMessageInfo& info);
  void SetNickname(std::string name, const engine::NetMessageInfo& info);
  void ApplyNickname(const std::string& name);
  void SetActive(bool active);
  void RPCSetActive(bool active, const engine::NetMessageInfo& info);
  void SetColliderActive(bool active);
  void RPCSetColliderActive(bool active, const engine::NetMessageInfo& info);
  void AddForce(const engine::Vector3& force, int mode);
  void RPCAddForce(engine::Vector3 force, int mode);
  void RPCFlash(const engine::NetMessageInfo& info);
  void SetHeight(float height, const engine::NetMessageInfo& info);
  void FollowHeight(float dt);

  // Driver seat and respawn.
  void Sitdown(DriverSeat* newSeat);
  void Respawn();
  void Respawn(const engine::Vector3& position);
  void Flash();

  // Steps.
  virtual void OnStart();
  virtual void OnUpdate();
  virtual void OnLateUpdate();
  virtual void OnFixedUpdate();
  void MoveForward();
  void ApplySitting();
  void OnJump();
  void OnLanded();

  void Start() override;
  // The engine's frame callbacks do nothing but forward, so a subclass changes a step by
  // overriding the virtual `On...` method and leaves these alone.
  void Update() override { OnUpdate(); }
  void LateUpdate() override { OnLateUpdate(); }
  void FixedUpdate() override { OnFixedUpdate(); }
  void OnTriggerEnter(engine::Collider& other) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Registers the remote calls while statics are initialised; being an inline variable, it runs
  // once however many sources include this header. Each name must equal the string the sender
  // passes to `RPC`, or the call finds no handler. Senders pass the leading arguments and the
  // receiving side supplies the `NetMessageInfo`: `SelectTool` is sent with one string and handled
  // with the string and the info.
  static inline const bool rpcs_ = [] {
    using engine::NetMessageInfo;
    using engine::RemoteCalls;
    using P = PlayerController;
    RemoteCalls::Register<P, void(std::string, const NetMessageInfo&)>("SetNickname", &P::SetNickname);
    RemoteCalls::Register<P, void(std::string, const NetMessageInfo&)>("RPCSetUserID", &P::RPCSetUserID);
    RemoteCalls::Register<P, void(int, int, const NetMessageInfo&)>("RPCSetParent", &P::RPCSetParent);
    RemoteCalls::Register<P, void(bool, const NetMessageInfo&)>("RPCSetActive", &P::RPCSetActive);
    RemoteCalls::Register<P, void(bool, const NetMessageInfo&)>("RPCSetColliderActive", &P::RPCSetColliderActive);
    RemoteCalls::Register<P, void(const NetMessageInfo&)>("DiscardTool", &P::DiscardTool);
    RemoteCalls::Register<P, void(std::string, const NetMessageInfo&)>("SelectTool", &P::SelectTool);
    RemoteCalls::Register<P, void(int, bool, const NetMessageInfo&)>("SetGameObjectActive", &P::SetGameObjectActive);
    RemoteCalls::Register<P, void(std::string, const NetMessageInfo&)>("RPCSetHat", &P::RPCSetHat);
    RemoteCalls::Register<P, void(float, const NetMessageInfo&)>("SetHeight", &P::SetHeight);
    RemoteCalls::Register<P, void(engine::Vector3, int)>("RPCAddForce", &P::RPCAddForce);
    RemoteCalls::Register<P, void(const NetMessageInfo&)>("RPCFlash", &P::RPCFlash);
    return true;
  }();

 private:
  engine::Routine StartUp();
  engine::Routine UpdateJump();
  engine::Routine CrouchRoutine();
  engine::Routine StandRoutine();
  engine::Routine FollowOwner();
  void WalkStep();
  void JumpAndGravity();
  void GravityStep();
  engine::Transform* FindSpawnPoint();
  void RemoveHat();
  IKHelper* ToolHelper(int index) const;
  // Gate at the top of the item and hat handlers: on false they return before touching any state.
  // `call` is the name of the handler that asks.
  bool FromController(const engine::NetMessageInfo& info, const char* call);

  engine::Ref<engine::NetworkView> view_;
  engine::Ref<PlayerLook> look_;
  engine::Ref<engine::Rigidbody> rigidbody_;
  engine::Ref<MultiplayerAnimator> animator_;
  // Handle returned by `Subscribe`, needed to unsubscribe; it means something only while
  // `hatSubscribed` is true.
  int skinSub_ = 0;
  int64_t borderFrame_ = -1;
};

}  // namespace game
