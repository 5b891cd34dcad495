#pragma once

// The physics system behind the public components; only physics sources include this (it pulls in Bullet).

#include <btBulletDynamicsCommon.h>

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RayTree.h"

namespace engine {

class Collider;
class Rigidbody;
class ConfigurableJoint;
class WheelCollider;
class PhysicsWorld;
class GameObject;
class Behaviour;

// What a Bullet collision object stands for; kept in its user index.
enum class BodyKind : int { None = 0, Collider = 1, Body = 2 };

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion::FromXYZW(q.x(), q.y(), q.z(), q.w()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// A collider's part in its body's mass properties, per unit of density: volume, first moment and second
// moment about the body's origin. Summed over the colliders they give the centre and tensor for any total
// mass, so one collider's change is a subtraction and an addition.
struct MassTerm {
  double volume = 0.0;
  double first[3] = {};
  double second[9] = {};
  MassTerm& operator+=(const MassTerm& o);
  MassTerm& operator-=(const MassTerm& o);
};

struct ColliderRuntime {
  PhysicsWorld* world = nullptr;
  bool registered = false;  // enabled and active
  bool dirty = false;       // owner must be found again
  bool shapeDirty = true;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // static colliders, triggers and stand-alone ones
  Rigidbody* body = nullptr;                  // attached body (compound member or follower)
  bool inCompound = false;
  int childIndex = -1;
  Vector3 shapeScale = Vector3::one;
  uint64_t poseVersion = UINT64_MAX;
  btTransform localInBody = btTransform::getIdentity();
  // The local versions of the transforms from the collider up to its body when localInBody was
  // taken: while they stand, a new pose is the body's own move and the child stays where it is.
  uint64_t chainKey = UINT64_MAX;
  // The transforms from the collider up to its body (the body's own left out) while in its compound.
  std::vector<const Transform*> chain;
  MassTerm massTerm;
  bool staticAwake = false;  // a static object awake for the next step (see PhysicsWorld::WakeStatic)
};

struct RigidbodyRuntime {
  PhysicsWorld* world = nullptr;
  bool registered = false;
  bool compoundDirty = true;
  bool inWorld = false;
  // The body's shape: one child, the blocks in the centre-of-mass frame (or the empty shape).
  std::unique_ptr<btCompoundShape> compound;
  // The colliders in the body's own frame, edited in place as colliders come, go and move; a moved
  // centre of mass then moves only the one child above.
  std::unique_ptr<btCompoundShape> blocks;
  bool inPlace = false;    // the shape is compound over blocks (not a collider's own shape, not empty)
  bool massDirty = false;  // mass properties are computed again before the next step
  MassTerm massSum;
  std::unique_ptr<btEmptyShape> empty;
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> colliders;  // compound children, in child order
  std::unique_ptr<RayTree> rayTree;  // over `blocks`, for rays, once there are many
  // How many compound children have each transform between them and the body: a change of a
  // transform missing here moves no child.
  std::unordered_map<const Transform*, int> chainUses;
  // The body's world scale when its children's shapes were last checked, and its pose then.
  Vector3 checkedScale = Vector3::one;
  uint64_t scaleVersion = UINT64_MAX;
  // The body transform's count of changes below it when its children were last looked at.
  uint64_t descendantsVersion = UINT64_MAX;
  btTransform com = btTransform::getIdentity();  // centre of mass frame in the body's local space
  Vector3 principal = Vector3::one;              // inertia per unit of the body's mass
  uint64_t poseVersion = UINT64_MAX;
  // The Bullet pose last written to the transform, and the transform's count of changes after it: an
  // awake body that did not move leaves its transform (and every child's world matrix) alone.
  btTransform writtenWorld = btTransform::getIdentity();
  uint64_t writtenVersion = UINT64_MAX;
  bool hasMoveTarget = false;
  Vector3 movePosition;
  Quaternion moveRotation;
  Vector3 stepStartVelocity = Vector3::zero;
  Vector3 stepStartAngular = Vector3::zero;
  std::vector<ConfigurableJoint*> joints;  // joints that use this body on either side
  // Forces and torques asked for before the Bullet body existed, given to it before its first step.
  struct Push {
    Vector3 value;
    Vector3 point;
    bool atPoint = false;
    bool torque = false;
    ForceMode mode = ForceMode::Force;
  };
  std::vector<Push> pendingPushes;
  // Velocity kept per sub-step by drag and angular drag (1 when there is none).
  float linearKeep = 1.0f;
  float angularKeep = 1.0f;
};

struct JointRuntime {
  PhysicsWorld* world = nullptr;
  bool registered = false;
  bool rebuild = true;
  bool settingsDirty = true;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  btJointFeedback feedback;
  Rigidbody* own = nullptr;
  Rigidbody* other = nullptr;
  bool broken = false;
  // Rest rotation of this body's joint frame in the connected frame (world when none).
  bool hasRest = false;
  Quaternion restRelative = Quaternion::identity;
  int freeMask = 0;
  // Spring drives with a force cap are applied by the engine each sub-step (Bullet's spring has no cap).
  int cappedSprings = 0;
  float springTarget[6] = {};
};

class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The world of the current engine, made on first use.
  static PhysicsWorld& Current();
  // Null when the current engine has no world yet (nothing to undo).
  static PhysicsWorld* CurrentIfAny();

  void FixedStep(float dt) override;
  // Brings Bullet up to date with the components: owners, compounds, moved statics, joints.
  void Sync();

  btDiscreteDynamicsWorld& bt() { return *world_; }
  Vector3 gravity() const { return gravity_; }
  void SetGravity(const Vector3& g);
  bool IgnoresLayers(int a, int b) const { return (ignoreLayers_[a & 31] >> (b & 31)) & 1u; }
  void SetIgnoreLayers(int a, int b, bool ignore);
  int subSteps() const { return subSteps_; }
  bool queriesHitTriggers = true;

  void AddCollider(Collider* c);
  // Pairs the collider was reported in end now; `notify` sends their exit callbacks at once.
  void RemoveCollider(Collider* c, bool notify = true);
  void MarkColliderDirty(Collider* c);
  void AddBody(Rigidbody* b);
  void RemoveBody(Rigidbody* b);
  void MarkBodyDirty(Rigidbody* b);
  // Mass, centre or tensor changed: the compound's shapes stay, its mass properties are computed again.
  void MarkMassDirty(Rigidbody* b);
  void ReaddBody(Rigidbody* b);
  // Joints on either side of the body are made again before the next step.
  void RebuildJointsOf(Rigidbody* b);
  void AddJoint(ConfigurableJoint* j);
  void RemoveJoint(ConfigurableJoint* j);
  void AddWheel(WheelCollider* w);
  void RemoveWheel(WheelCollider* w);

  // The collider a Bullet hit names: child index for compounds.
  static Collider* ResolveCollider(const btCollisionObject* obj, int childIndex);
  // Whether a query with this mask and trigger choice may report the collider.
  static bool QueryAccepts(const Collider* c, int layerMask, bool hitTriggers);
  static bool QueryHitsTriggers(QueryTriggerInteraction q);
  const std::vector<Rigidbody*>& bodies() const { return bodies_; }
  const std::vector<WheelCollider*>& wheels() const { return wheels_; }
  // How many times a body's compound has been rebuilt (for tests and benchmarks).
  int64_t compoundRebuilds() const { return compoundRebuilds_; }

 private:
  void Reattach(Collider* c);
  void DetachFromOwner(Collider* c);
  void BuildShape(Collider* c);
  // A static object sleeps in Bullet's sense, so a resting body beside it costs nothing per step;
  // one that came or moved is awake for one step, so what it now touches is found as before.
  void WakeStatic(Collider* c);
  void SleepStatics();
  void RebuildCompound(Rigidbody* b);
  // Centre, tensor and frame from the summed mass terms (or the body's custom values).
  static void ComputeMass(Rigidbody* b);
  void UpdateMassInPlace(Rigidbody* b);
  void AddBodyToWorld(Rigidbody* b);
  void RemoveBodyFromWorld(Rigidbody* b);
  void BuildJoint(ConfigurableJoint* j);
  void DestroyConstraint(ConfigurableJoint* j);
  void ApplyJointSettings(ConfigurableJoint* j);
  void PreTick(float subDt);
  void WriteBack();
  void CheckJointBreaks();
  void DispatchContacts();
  enum class ContactKind { Enter, Stay, Exit };
  // One touching point of a pair as the step saw it, seen from the pair's first collider; the
  // callbacks' contact points are made from these only for a side that takes the call.
  struct ContactSample {
    Vector3 point;
    Vector3 normal;  // from the second collider towards the first
    float separation = 0.0f;
  };
  struct ContactEvent {
    ContactKind kind;
    bool trigger;
    Ref<Collider> a, b;
    Vector3 relativeVelocity;
    Vector3 impulse;
    // Bodies of a and b when the event was made (a leaving collider has already lost its own).
    Ref<Rigidbody> aBody, bBody;
    // The step's samples of the pair, in the list the step delivers with its events.
    size_t firstSample = 0;
    size_t sampleCount = 0;
  };
  // `leaving` skips receivers on objects that are being destroyed themselves.
  static Rigidbody* BodyOf(const Collider* c);
  void DeliverContactEvents(const std::vector<ContactEvent>& events, bool leaving,
                            const std::vector<ContactSample>& samples = {});
  // Whether an enabled behaviour of go or of also may take this contact call.
  static bool AnyTakes(GameObject* go, GameObject* also, Behaviour::ContactCall call, bool skipDying);
  Rigidbody* FindBody(const Collider* c) const;
  static void TickCallback(btDynamicsWorld* world, btScalar timeStep);
  // Calls fn on the enabled behaviours of go and of also (when it is another object).
  static void SendToBehaviours(GameObject* go, GameObject* also, const std::function<void(Behaviour*)>& fn,
                               bool skipDying = false);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  Vector3 gravity_{0.0f, -9.81f, 0.0f};
  uint32_t ignoreLayers_[32] = {};
  int subSteps_ = 4;

  std::vector<Collider*> colliders_;
  std::vector<Collider*> dirtyColliders_;
  std::vector<Collider*> standalone_;  // colliders with an object of their own
  std::vector<Collider*> wokenStatics_;
  std::vector<Rigidbody*> bodies_;
  std::vector<ConfigurableJoint*> joints_;
  std::vector<WheelCollider*> wheels_;

  struct PairState {
    Ref<Collider> a, b;
    bool trigger = false;
    // Enter was sent, and as which kind: exit goes out as the same kind.
    bool reported = false;
    bool reportedTrigger = false;
    // The enter has reached the callbacks (it waits in the step's list until then).
    bool delivered = false;
    // Some moving side was awake this step; sleeping pairs send no stay.
    bool awake = false;
    int64_t lastSeen = -1;
    std::vector<ContactSample> samples;
    Vector3 relativeVelocity;
    Vector3 impulse;
  };
  std::map<std::pair<const Collider*, const Collider*>, PairState> pairs_;
  std::vector<std::pair<int, Rigidbody*>> movedScratch_;  // reused by WriteBack each step
  // Reused by DispatchContacts each step (taken out while its callbacks run).
  std::vector<ContactEvent> eventScratch_;
  std::vector<ContactSample> sampleScratch_;
  int64_t stepIndex_ = 0;
  int64_t compoundRebuilds_ = 0;
};

}  // namespace engine
