/*
 * Holds the state and entry points of one networked character. Input handlers leave wishes in
 * members rather than moving anything: Crouch flips a flag, and the run buttons replace the top
 * speed. Calls from other machines arrive by string name, through handlers that are bound once per
 * program during static initialisation, before a character has to exist. Longer actions are
 * declared as routines beside the ordinary per-frame methods, and all of them share the public
 * fields.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/net/RemoteCalls.h"
#include "game/multiplayer/MultiplayerMonoBehaviour.h"

namespace engine {
// Names alone are enough for the Ref and pointer members below; inline code that calls into these
// classes would need their full headers.
class Animator;
class AudioClip;
class AudioSource;
class CharacterController;
class TextMesh;
}  // namespace engine

namespace game {

class MultiplayerAnimator;

// A networked character on a capsule: its owner walks, runs, jumps, crouches and holds items with
// touch controls; the other copies follow its height, body and held items through remote calls
// (the pose travels through the object's Sync).
class MultiplayerPlayerController : public MultiplayerMonoBehaviour {
  TINKER_COMPONENT(MultiplayerPlayerController)
 public:
  bool debug = false;
  engine::Vector2 moveInput;
  float jumpForce = 2.5f;
  bool jumpRequested = false;
  engine::Vector3 velocity;
  float gravity = -20.f;
  std::string userID;
  // Equal to the speed OnRunReleased sets. Changing one without the other makes the walk before
  // the first run differ from the walk after it.
  float maxSpeed = 7.f;
  engine::Ref<engine::AudioSource> audioSource;
  // Shared ownership keeps a clip alive for as long as it is in this list.
  std::vector<std::shared_ptr<engine::AudioClip>> sounds;
  float nativeCapsuleHeight = 3.f;
  bool crouchRequested = false;
  bool isCrouching = false;
  engine::RoutineHandle jumpRoutine;
  // All bits are set, so as a layer mask this leaves no layer out until a narrower value is
  // assigned.
  int groundLayer = ~0;
  engine::Ref<engine::Transform> head, headHelper, body, blocksHand, shotPoint;
  float speedFactor = 0.f;
  float targetHeight = 0.f;
  engine::Vector3 targetBodyPosition;
  engine::RoutineHandle postureRoutine;
  engine::Ref<engine::Transform> groundedCheck;
  engine::Ref<engine::TextMesh> nicknameText;
  std::string nickname;
  bool lastGroundState = false;

  // Counts bytes, not characters: in UTF-8, 32 bytes hold 32 ASCII letters but only 16 two-byte
  // letters.
  static constexpr size_t kNicknameBytes = 32;
  static constexpr int kHeldSlots = 5;

  engine::CharacterController* characterController();
  engine::Animator* animator();
  MultiplayerAnimator* multiplayerAnimator();
  bool isGrounded();
  bool canStand();

  void SetUserID();
  void RPCSetUserID(std::string id, const engine::NetMessageInfo& info);
  void SetNickname(std::string name, const engine::NetMessageInfo& info);
  void SetActive(bool active);
  void RPCSetActive(bool active, const engine::NetMessageInfo& info);
  void SetParent(engine::Transform* child, engine::Transform* parent);
  // Pointers mean nothing on another machine, so the remote form carries integer ids where
  // SetParent takes transforms.
  void RPCSetParent(int childId, int parentId, const engine::NetMessageInfo& info);
  void SetGameObjectActive(int index, bool active, const engine::NetMessageInfo& info);
  void SetBodyHeight(engine::Vector3 position, const engine::NetMessageInfo& info);
  void SetHeight(std::vector<float> values, const engine::NetMessageInfo& info);
  void RPCUpdateTarget(std::string id);
  void ChangeItem(const std::string& id);
  void Jump();
  // Flips the request instead of setting it, so two presses before the flag is read cancel out.
  // The request is kept apart from isCrouching, and the two can differ for a while.
  void Crouch() { crouchRequested = !crouchRequested; }
  void SetSpeed(float value) { maxSpeed = value; }
  void OnRunPressed() { SetSpeed(18.f); }
  // Goes back to the fixed 7, not to the speed before the press, so a value given through SetSpeed
  // is lost at the next release.
  void OnRunReleased() { SetSpeed(7.f); }
  void Flash();
  void Log(const std::string& message) const;
  void OnJump() {}
  void OnLanded() {}

  void OnStart() override;
  void OnUpdate() override;
  void Start() override;

  // Printable text only, cut to kNicknameBytes at a character boundary.
  static std::string CleanNickname(const std::string& raw);

  // The lambda returns a value only so that a static member can be initialised from it; the
  // registrations are its real work. The strings are what remote calls are matched by, so renaming
  // a method does not change its remote name, and changing a string must be matched by every
  // sender.
  static inline const bool rpcRegistered = [] {
    using engine::NetMessageInfo;
    using engine::RemoteCalls;
    using P = MultiplayerPlayerController;
    RemoteCalls::Register<P, void(std::string, const NetMessageInfo&)>("RPCSetUserID", &P::RPCSetUserID);
    RemoteCalls::Register<P, void(std::string, const NetMessageInfo&)>("SetNickname", &P::SetNickname);
    RemoteCalls::Register<P, void(bool, const NetMessageInfo&)>("RPCSetActive", &P::RPCSetActive);
    RemoteCalls::Register<P, void(int, int, const NetMessageInfo&)>("RPCSetParent", &P::RPCSetParent);
    RemoteCalls::Register<P, void(int, bool, const NetMessageInfo&)>("SetGameObjectActive", &P::SetGameObjectActive);
    RemoteCalls::Register<P, void(engine::Vector3, const NetMessageInfo&)>("SetBodyHeight", &P::SetBodyHeight);
    RemoteCalls::Register<P, void(std::vector<float>, const NetMessageInfo&)>("SetHeight", &P::SetHeight);
    RemoteCalls::Register<P, void(std::string)>("RPCUpdateTarget", &P::RPCUpdateTarget);
    return true;
  }();

 private:
  void JoystickMove(float dt);
  void VerticalMove(float dt);
  void Posture();
  // A Routine can suspend and go on later, so members read before a suspension may have changed
  // when it resumes.
  engine::Routine JumpWindow();
  engine::Routine CrouchRoutine();
  engine::Routine StandRoutine();
  engine::Routine CustomUpdate2();
  bool FromController(const engine::NetMessageInfo& info, const char* call);
  void SendHeight(float height, const engine::Vector3& bodyPosition);

  engine::Ref<engine::CharacterController> capsule_;
  engine::Ref<engine::Animator> animator_;
  engine::Ref<MultiplayerAnimator> multiplayerAnimator_;
};

}  // namespace game
