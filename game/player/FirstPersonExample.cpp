/*
 * Runs a touch-driven player from one Update: it places the camera, counts down the fire delay,
 * polls the buttons, then turns and finally moves the body. Jumping does not move anything itself;
 * it leaves a vertical speed and a request that Move consumes later in the same frame. Crouching
 * runs as a routine that eases the capsule's height and centre, and the camera follows because its
 * position is derived from that centre. Most steps tolerate a missing controller, camera, input
 * manager or tool.
 */
#include "game/player/FirstPersonExample.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ControlsKit.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/construction/BuildController.h"
#include "game/player/BriskInputManager.h"
#include "game/player/CameraHeadBob.h"
#include "game/player/FirstPersonLinks.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLinks.h"

namespace game::Examples {

using namespace engine;
using BriskFPController::BriskInputManager;
using BriskFPController::CameraHeadBob;

void FirstPersonExample::Awake() {
  FirstPersonLinks::setPlayerTransform(transform());
  // Remembered before any sway is applied, because Move swings the tool around this point and
  // eases it back here. The tool must therefore be assigned before Awake.
  if (toolInHand) toolRestPosition_ = toolInHand->localPosition();
  body_ = transform();
  // The scene's main camera; while the object is being built its own camera is not live yet.
  Camera* cam = Camera::main();
  if (!cam) cam = gameObject()->GetComponentInChildren<Camera>(true);
  if (cam) camera_ = cam->transform();
  controller_ = gameObject()->GetComponent<CharacterController>();
  input_ = gameObject()->GetComponent<BriskInputManager>();
  headBob_ = gameObject()->GetComponent<CameraHeadBob>();
  if (controller_) {
    standingHeight_ = controller_->height();
    standingCenter_ = controller_->center();
    // Half the height puts the capsule's bottom at the object's origin: height 2 gives centre 1,
    // spanning 0 to 2. StandUp returns to these saved values.
    standingCenter_.y = standingHeight_ * 0.5f;
    controller_->SetCenter(standingCenter_);
  }
  if (input_) input_->InvertLook(1.f, 1.f);
}

void FirstPersonExample::Update() {
  const float dt = Time::deltaTime();
  if (camera_ && controller_) {
    const Vector3 c = controller_->center();
    const float bx = headBob_ ? headBob_->xPos() : 0.f;
    const float by = headBob_ ? headBob_->yPos() : 0.f;
    // With the centre at half the height, twice its y is the top of the capsule. Standing at
    // height 2 gives 2 * 1 = 2; crouched at 1.5 it gives 2 * 0.75 = 1.5, so the view sinks with
    // the capsule and needs no crouch code of its own.
    camera_->SetLocalPosition({c.x + cameraOffset_.x + bx * headBobScale_,
                               2.f * c.y + cameraOffset_.y + by * headBobScale_, c.z + cameraOffset_.z});
  }
  // The respawn belongs to the scene's bootstrap; a scene without one leaves the player where it is.
  if (transform()->position().y < -30.f) FirstPersonLinks::respawnPlayer();
  // The delay is counted before the fire button is read, so a shot can go out in the frame that
  // ends it. With frames of 0.1 s the timer reads 0.1, then 0.2, and firing is allowed again on
  // the second frame.
  if (!canFire_) {
    fireTimer_ += dt;
    if (fireTimer_ > 0.15f) {
      fireTimer_ = 0.f;
      canFire_ = true;
    }
  }
  ControlsKit& kit = ControlsKit::Current();
  if (Input::GetKeyDown(KeyCode::Space)) Jumping();
  if (kit.GetButtonDown("jumpBtn")) Jumping();
  if (kit.GetButton("fireBtn")) PlayerFiring();
  if (kit.GetButtonUp("Action") && PlayerController::Instance)
    if (BuildController* build = BuildController::Local()) build->Place();
  // Runs once per landing, since Move clears isLanded when it carries out a jump. The flag also
  // starts false, so the first grounded frame after creation counts as a landing.
  if (controller_ && controller_->isGrounded() && !isLanded) {
    isLanded = true;
    toolAngleOffset.y += velocity_.y;
  }
  const Vector2 look = kit.GetAxes("Touchpad");
  // Turning comes before moving because Move builds its direction from the body's forward and
  // right axes; the other order would walk along the previous frame's heading.
  PlayerRotation(look.x, look.y);
  Vector2 stick = kit.GetAxes("Joystick");
  // Added to the stick rather than replacing it: a released stick walks forward, and one pulled
  // back to -1 cancels the run to 0.
  if (autoRun_) stick = stick + Vector2(0.f, 1.f);
  Move(stick.x, stick.y);
}

void FirstPersonExample::PlayerRotation(float x, float y) {
  const float dt = Time::deltaTime();
  // Without an input manager the sensitivity is 0 and neither axis is inverted. The 0.2 added
  // below keeps looking possible even then: an input of 1 turns by 1 * 10 * 0.2 = 2 degrees.
  const float s = input_ ? input_->sensetivity : 0.f;
  const Vector2 inv = input_ ? input_->invertLook : Vector2(1.f, 1.f);
  // Yaw turns the whole body, so it changes the walking direction; pitch goes to the camera alone.
  // Neither is scaled by the frame time, so the input is taken as the movement of this frame.
  transform()->Rotate(Vector3::up * (x * 10.f * (s + 0.2f) * inv.x));
  // The angle is accumulated in pitch_ and clamped there, since angles read back from a transform
  // may be wrapped to 0..360 and would not compare with -60.
  pitch_ = std::clamp(pitch_ + y * 10.f * (s + 0.2f) * inv.y, -60.f, 60.f);
  if (camera_) camera_->SetLocalEulerAngles({-pitch_, camera_->localEulerAngles().y, 0.f});
  // A sensitivity of 0 is replaced by 0.5, giving a tilt factor of 2, so the tool still lags
  // behind the look.
  const float tilt = (s == 0.f ? 0.5f : s) * 4.f;
  toolAngleOffset = toolAngleOffset + Vector2(x, y) * tilt;
  // Pulls the offset back towards 0 by a share of what is left: at dt 0.02 the share is 0.2, so 10
  // degrees becomes 8.
  toolAngleOffset.x = Mathf::LerpAngle(toolAngleOffset.x, 0.f, 10.f * dt);
  toolAngleOffset.y = Mathf::LerpAngle(toolAngleOffset.y, 0.f, 10.f * dt);
  if (toolInHand)
    toolInHand->SetLocalRotation(Quaternion::Lerp(
        toolInHand->localRotation(), Quaternion::Euler(-toolAngleOffset.y, toolAngleOffset.x, 0.f), 10.f * dt));
}

void FirstPersonExample::Move(float x, float y) {
  if (!controller_) return;
  const float dt = Time::deltaTime();
  // Not normalised, so a half-pushed stick walks at half speed and a longer input walks faster.
  Vector3 dir = body_->forward() * y + body_->right() * x;
  if (isCrouching_) dir = dir * 0.5f;
  const float m = dir.magnitude() * moveSpeed_;
  if (toolInHand) {
    if (m > 0.f) {
      swayTimer_ += dt;
      // Swaps the side the tool swings to about every third of a second while walking.
      if (swayTimer_ > 0.33f) {
        swayTimer_ = 0.f;
        swayRight_ = !swayRight_;
      }
      float amplitude = m / 100.f;
      // Above 10 units per second the timer gains an extra 0.7 * dt, so sides swap about 1.7 times
      // as often, and the swing doubles: a speed of 12 gives 0.12 * 2 = 0.24, against 0.07 at a
      // speed of 7.
      if (m > 10.f) {
        swayTimer_ += 0.7f * dt;
        amplitude *= 2.f;
      }
      const Vector3 target = toolRestPosition_ + Vector3(swayRight_ ? amplitude : -amplitude, 0.f, 0.f);
      toolInHand->SetLocalPosition(Vector3::Lerp(toolInHand->localPosition(), target, 2.f * dt));
    } else {
      toolInHand->SetLocalPosition(Vector3::Lerp(toolInHand->localPosition(), toolRestPosition_, 3.f * dt));
    }
  }
  // Clearing the request makes one press count once, and clearing isLanded arms the landing step
  // in Update. Each jump also switches the next shots between cube and sphere.
  if (jumpRequested_) {
    dir.y = 0.f;
    jumpRequested_ = false;
    isLanded = false;
    shotIsCube_ = !shotIsCube_;
    toolAngleOffset.y -= velocity_.y;
  }
  controller_->Move(dir * moveSpeed_ * dt);
  // Gravity is negative and is added to the speed before the speed is applied. This second Move
  // carries only the vertical part, as no code here gives velocity_ an x or z.
  velocity_.y += gravity * dt;
  controller_->Move(velocity_ * dt);
  // Resetting on the ground stops fall speed from building up while standing. A small downward
  // value rather than 0 keeps pressing the capsule to the floor.
  if (controller_->isGrounded() && !jumpRequested_) velocity_.y = -2.f;
}

void FirstPersonExample::Jumping() {
  if (!controller_ || !controller_->isGrounded()) return;
  // From a crouch the jump button stands the player up, and a further press is needed to leave the
  // ground.
  if (isCrouching_) {
    StandUp();
    return;
  }
  jumpRequested_ = true;
  // This is the launch speed that reaches a height of jumpForce: 2.5 with gravity -9.81 gives
  // sqrt(49.05), about 7 units per second. The two values need opposite signs, or the root is of a
  // negative number.
  velocity_.y = std::sqrt(jumpForce * -2.f * gravity);
}

void FirstPersonExample::PlayerFiring() {
  if (!canFire_) return;
  canFire_ = false;
  GameObject* shot = CreatePrimitive(shotIsCube_ ? "Cube" : "Sphere");
  shot->SetName("TestShot");
  shot->transform()->SetPosition(body_->position() + body_->right());
  shot->transform()->SetLocalScale(Vector3::one * 0.2f);
  if (shotIsCube_)
    shot->AddComponent<BoxCollider>();
  else
    shot->AddComponent<SphereCollider>();
  auto* rb = shot->AddComponent<Rigidbody>();
  // The camera carries the pitch, so shots follow the view up and down. Without one they leave
  // along the body's own axes.
  const Transform* aim = camera_ ? camera_.get() : body_.get();
  // The sideways and upward parts are small against the forward one, so at the weakest throw a
  // push of 2 against 25 is under 5 degrees off to that side.
  rb->AddForce(aim->forward() * Random::Range(25.f, 35.f) + aim->right() * Random::Range(-2.f, 2.f) +
                   aim->up() * Random::Range(-2.f, 2.f),
               ForceMode::Impulse);
  // The lifetime bounds the pile: at one shot per 0.15 s, held fire keeps roughly two dozen bodies
  // alive.
  Object::Destroy(shot, 3.5f);
}

void FirstPersonExample::Crouch() {
  if (!controller_ || !controller_->isGrounded()) return;
  if (isCrouching_)
    StandUp();
  else
    SitDown();
}

void FirstPersonExample::SitDown() {
  // Stops a rise still in progress; otherwise two routines would pull the capsule towards
  // different heights. StandUp does the same in the other direction.
  StopRoutine(standRoutine_);
  // Set at once rather than when the capsule has shrunk, so Move halves the speed from the next
  // step on.
  isCrouching_ = true;
  crouchRoutine_ = StartRoutine(CrouchRoutine(crouchHeight_, crouchHeight_ * 0.5f));
}

void FirstPersonExample::StandUp() {
  StopRoutine(crouchRoutine_);
  isCrouching_ = false;
  standRoutine_ = StartRoutine(CrouchRoutine(standingHeight_, standingCenter_.y));
}

Routine FirstPersonExample::CrouchRoutine(float targetHeight, float targetCenterY) {
  // SmoothDamp carries its speed from one frame to the next in these, so they must live outside
  // the loop. They start at 0, so a reversed crouch continues from the current height but from
  // rest.
  float heightVelocity = 0.f, centerVelocity = 0.f;
  while (controller_) {
    const float dt = Time::deltaTime();
    controller_->SetHeight(Mathf::SmoothDamp(controller_->height(), targetHeight, heightVelocity, 0.1f, dt));
    Vector3 c = controller_->center();
    c.y = Mathf::SmoothDamp(c.y, targetCenterY, centerVelocity, 0.1f, dt);
    controller_->SetCenter(c);
    // The centre decides when to stop. The targets passed in keep it at half the height and both
    // use the same smoothing time, so the two arrive together.
    if (Mathf::Approximately(c.y, targetCenterY)) break;
    co_await NextFrame();
  }
}

void FirstPersonExample::SetSpeed(float speed) {
  moveSpeed_ = speed;
  // Strictly above 7, so the default speed itself does not run by itself: 7 gives false, 8 gives
  // true.
  autoRun_ = speed > 7.f;
}

void FirstPersonExample::Respawn() {
  transform()->SetPosition({5029.f, 39.f, -847.f});
  // Drops the speed gathered in a fall, which would otherwise carry on from the new position.
  velocity_ = Vector3::zero;
}

}  // namespace game::Examples
