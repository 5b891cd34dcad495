#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/construction/Point.h"
#include "game/construction/Side.h"
#include "game/items/ItemKind.h"

namespace game {

// The records of world saves and blueprints. Plain data: fields are written in the order declared
// here, under these names, and a file that lacks a member leaves the field as it is created.
// A text that may be null in a file (an identifier that is not set) is an optional string.
using SaveText = std::optional<std::string>;

// Nested arrays, outer index first: [lines][steps][2] for the sequencer programs.
using FloatTable3 = std::vector<std::vector<std::vector<float>>>;

// A dictionary as its entries in enumeration order; each key appears once.
template <class K, class V>
using SaveDictionary = std::vector<std::pair<K, V>>;

// Written as an empty object: the joint's limit spring is never set.
struct SoftJointLimitSpring {
  float spring = 0.f;
  float damper = 0.f;
};

struct ConnectionSave {
  ItemKind ItemType = ItemKind::block;
  SaveText GUID;
  std::vector<std::string> OutgoingConnections;  // far end's GUID of each outgoing wire
  int ConnectionsCount = 0;
};

struct JointSave {
  SaveText ConnectedBodyGUID;
  engine::Vector3 Anchor;
  engine::Vector3 ConnectedAnchor;
  engine::ConfigurableJointMotion AngularXMotion = engine::ConfigurableJointMotion::Locked;
  engine::ConfigurableJointMotion AngularYMotion = engine::ConfigurableJointMotion::Locked;
  engine::ConfigurableJointMotion AngularZMotion = engine::ConfigurableJointMotion::Locked;
  SoftJointLimitSpring linearlimitSpring;
  engine::SoftJointLimit linearLimit;
  engine::JointDrive AngularXDrive;
  engine::JointDrive AngularYZDrive;
  engine::ConfigurableJointMotion xMotion = engine::ConfigurableJointMotion::Locked;
  engine::ConfigurableJointMotion yMotion = engine::ConfigurableJointMotion::Locked;
  engine::ConfigurableJointMotion zMotion = engine::ConfigurableJointMotion::Locked;
};

struct PushButtonSave {
  bool isOn = false;
  int index = 0;
};

struct SwitchSave {
  bool IsOn = false;
  int Index = 0;
};

struct SensorSave {
  bool switchMode = false;
  int rayLength = 0;
  bool isOn = false;
  bool detectPlayer = false;
  bool detectObjects = false;
  bool detectEnviroment = false;
};

struct ControllerSave {
  float speed = 0.f;
  bool syncSpeed = false;
  bool loop = false;
  FloatTable3 states;
};

struct TimerControllerSave {
  int time = 0;
  bool syncTime = false;
  bool loop = false;
  FloatTable3 states;
};

struct TimerSave {
  float timer = 0.f;
  bool isOnFor = false;
  bool isOn = false;
  bool onOn = false;
  bool onOff = false;
};

struct EngineSave {
  float maxSpeed = 0.f;
  float currentSpeed = 0.f;
  bool isInputConnected = false;
};

struct ThrusterSave {
  float MaxForce = 0.f;
  float CurrentForce = 0.f;
  bool isInputConnected = false;
};

struct HoverEngineSave {
  int height = 0;
  float force = 0.f;
};

struct SuspensionSave {
  engine::Vector3 eulerAngles;
  int force = 0;
  int height = 0;
  engine::Vector3 connectedRootBaseUp;
  engine::Vector3 connectedRootBaseRight;
  SaveText connectedMultiblockGUID;
  SaveText jointRootGUID;
};

struct MechanismSave {
  bool isOn = false;
};

struct CannonSave {
  bool isInputConnected = false;
};

struct PlasmaGunSave {
  float length = 0.f;
};

struct TVCameraSave {
  float fov = 0.f;
};

struct FlashLightSave {
  engine::Color color;
};

struct ColorfulSave {
  engine::Color color;
};

struct LogicGateSave {
  SaveText gateType;  // "AND", "XAND", "NAND", "XNAND", "OR", "NOR", "XOR" or "XNOR"
};

struct DriverSeatSave {
  float WheelRotation = 0.f;
};

struct RadioSave {
  float time = 0.f;
};

struct TVSave {
  SaveText guid;
  std::vector<std::string> connectedTVs;
  engine::Vector3 scale;
};

struct TextSignSave {
  SaveText text;
  float speed = 0.f;
  engine::Color color;
};

// One placed part, with at most a few of its kind's records set.
struct MultiblockSave {
  SaveText GUID;
  engine::Vector3 Position;
  engine::Vector3 pillar;
  engine::Quaternion Rotation;
  ItemKind ItemType = ItemKind::block;
  SaveText indificator;
  bool IsGrounded = false;
  std::optional<PushButtonSave> PushButton;
  std::optional<SwitchSave> Switch;
  std::optional<ControllerSave> controller;
  std::optional<TimerControllerSave> timerController;
  std::optional<SensorSave> Sensor;
  std::optional<FlashLightSave> flashlight;
  std::optional<PlasmaGunSave> plasmaGun;
  std::optional<ColorfulSave> colorful;
  std::optional<ThrusterSave> thruster;
  std::optional<ThrusterSave> jetEngine;  // never written; read when "thruster" is null
  std::optional<DriverSeatSave> DriverSeat;
  std::optional<HoverEngineSave> hoverEngine;
  std::optional<ConnectionSave> Connection;
  std::optional<SuspensionSave> suspension;
  std::optional<MechanismSave> mechanism;
  std::optional<CannonSave> Cannon;
  std::optional<TVCameraSave> camera;
  std::optional<RadioSave> radio;  // never written; a radio restores from it when present
  std::optional<TimerSave> timer;
  std::optional<LogicGateSave> logicGate;
  std::optional<TVSave> tv;
  std::optional<TextSignSave> textSign;
  std::optional<EngineSave> Engine;
};

// One bearing on a block face.
struct BearingSave {
  Point BlockPoint;
  SaveText GUID;
  engine::Vector3 Position;
  engine::Vector3 Scale;
  int index = 0;
  engine::Quaternion Rotation;
  int Multiplier = 0;
  game::Side Side = game::Side::Up;
  std::optional<ColorfulSave> colorful;
  bool IsNeutral = false;
  bool IsControlledBySeat = false;
  bool IsControlledByEngine = false;
  std::optional<ConnectionSave> Connection;
  SaveText BackJointGUID;
  SaveText ForwardJointGUID;
  SaveText UpJointGUID;
  SaveText DownJointGUID;
  SaveText LeftJointGUID;
  SaveText RightJointGUID;
  std::vector<std::string> jointsGUID;  // always written empty
  SaveText indificator;
};

struct TankTrackScriptSave {
  bool IsNeutral = false;
  bool IsControlledByEngine = false;
  int rotationDirection = 0;
  engine::Guid parentMuliblock;
  std::optional<ConnectionSave> Connection;
};

// One physical body.
struct RootSave {
  SaveText connectedToRootGUID;
  SaveText side;
  SaveText multiBlockConnectedToGUID;
  std::vector<MultiblockSave> Multiblocks;
  std::vector<BearingSave> Bearings;
  std::vector<TankTrackScriptSave> tankTracks;
  engine::Vector3 Position;
  engine::Quaternion Rotation;
  float Mass = 0.f;
  SaveText GUID;
  std::optional<JointSave> Joint;
  std::vector<SaveText> rigidbodiesGUID;
  SaveText MultiblockAttachedToBearingGUID;
};

// One world.
struct LevelSave {
  static constexpr int kVersion = 2;
  int Version = kVersion;
  SaveText MapName;
  SaveText lvl;  // never set
  float time = 0.f;
  bool daylock = false;
  engine::Vector3 PlayerPosition;
  engine::Quaternion PlayerRotation;
  std::vector<std::string> QuickAccess;
  std::optional<RootSave> GroundRoot;
  std::vector<RootSave> DynamicRoots;
};

// One blueprint: every body of the saved machine.
struct ObjectSave {
  std::vector<RootSave> roots;
};

// A sequencer program as its table: lines by the longest line's steps by the two numbers of a
// step; both numbers of a step a line lacks are -1.
FloatTable3 BuildSequencerTable(const std::vector<std::vector<std::pair<float, float>>>& lines);

}  // namespace game
