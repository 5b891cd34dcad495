// The JSON form of every save record: members in the order and under the names the files use.
#include <type_traits>

#include "game/persistence/SaveJsonTree.h"

namespace game {

namespace savejson {

namespace {

// The writing visitor: Fields calls it once per member, in list order, and each call adds one key
// and its value to the open object. It only borrows the emitter, so it must not outlive the Emit
// call that made it.
struct Writer {
  Emitter& e;
  template <class V>
  void operator()(const char* key, const V& value) {
    e.Key(key);
    // The overload is chosen by the member's C++ type, so changing a field's type in the record
    // also changes how it appears in the file.
    Emit(e, value);
  }
};

// The reading counterpart, called with the same keys by the same Fields. It passes on the field
// itself rather than a fresh value, so a member the file lacks can leave the default standing: a
// LevelSave without "Version" keeps 2, the value it was created with.
struct Reader {
  Members& members;
  template <class V>
  void operator()(const char* key, V& value) {
    Read(members, key, value);
  }
};

// One list of members per record, shared by the writer and the reader.
#define TINKER_FIELDS(T, ...)                        \
  template <class R, class F>                        \
  requires std::is_same_v<std::remove_const_t<R>, T> \
  void Fields(R& r, F& f) { __VA_ARGS__ }

// Each use defines the Fields overload of one record. The requires clause strips const, so one
// list serves both the const record being written and the mutable one being read, and it keeps the
// overloads apart, as their parameters look alike. The quoted names are the file format, odd
// spellings and differing capitals included ("isOn" for a push button, "IsOn" for a switch): a C++
// field may be renamed, its string may not without losing that member from existing files. A field
// added to a record but not here is silently neither written nor read.
TINKER_FIELDS(ConnectionSave, f("ItemType", r.ItemType); f("GUID", r.GUID);
              f("OutgoingConnections", r.OutgoingConnections); f("ConnectionsCount", r.ConnectionsCount);)
TINKER_FIELDS(JointSave, f("ConnectedBodyGUID", r.ConnectedBodyGUID); f("Anchor", r.Anchor);
              f("ConnectedAnchor", r.ConnectedAnchor); f("AngularXMotion", r.AngularXMotion);
              f("AngularYMotion", r.AngularYMotion); f("AngularZMotion", r.AngularZMotion);
              f("linearlimitSpring", r.linearlimitSpring); f("linearLimit", r.linearLimit);
              f("AngularXDrive", r.AngularXDrive); f("AngularYZDrive", r.AngularYZDrive); f("xMotion", r.xMotion);
              f("yMotion", r.yMotion); f("zMotion", r.zMotion);)
TINKER_FIELDS(PushButtonSave, f("isOn", r.isOn); f("index", r.index);)
TINKER_FIELDS(SwitchSave, f("IsOn", r.IsOn); f("Index", r.Index);)
TINKER_FIELDS(SensorSave, f("switchMode", r.switchMode); f("rayLength", r.rayLength); f("isOn", r.isOn);
              f("detectPlayer", r.detectPlayer); f("detectObjects", r.detectObjects);
              f("detectEnviroment", r.detectEnviroment);)
TINKER_FIELDS(ControllerSave, f("speed", r.speed); f("syncSpeed", r.syncSpeed); f("loop", r.loop);
              f("states", r.states);)
TINKER_FIELDS(TimerControllerSave, f("time", r.time); f("syncTime", r.syncTime); f("loop", r.loop);
              f("states", r.states);)
TINKER_FIELDS(TimerSave, f("timer", r.timer); f("isOnFor", r.isOnFor); f("isOn", r.isOn); f("onOn", r.onOn);
              f("onOff", r.onOff);)
TINKER_FIELDS(EngineSave, f("maxSpeed", r.maxSpeed); f("currentSpeed", r.currentSpeed);
              f("isInputConnected", r.isInputConnected);)
TINKER_FIELDS(ThrusterSave, f("MaxForce", r.MaxForce); f("CurrentForce", r.CurrentForce);
              f("isInputConnected", r.isInputConnected);)
TINKER_FIELDS(HoverEngineSave, f("height", r.height); f("force", r.force);)
TINKER_FIELDS(SuspensionSave, f("eulerAngles", r.eulerAngles); f("force", r.force); f("height", r.height);
              f("connectedRootBaseUp", r.connectedRootBaseUp); f("connectedRootBaseRight", r.connectedRootBaseRight);
              f("connectedMultiblockGUID", r.connectedMultiblockGUID); f("jointRootGUID", r.jointRootGUID);)
TINKER_FIELDS(MechanismSave, f("isOn", r.isOn);)
TINKER_FIELDS(CannonSave, f("isInputConnected", r.isInputConnected);)
TINKER_FIELDS(PlasmaGunSave, f("length", r.length);)
TINKER_FIELDS(TVCameraSave, f("fov", r.fov);)
TINKER_FIELDS(FlashLightSave, f("color", r.color);)
TINKER_FIELDS(ColorfulSave, f("color", r.color);)
TINKER_FIELDS(LogicGateSave, f("gateType", r.gateType);)
TINKER_FIELDS(DriverSeatSave, f("WheelRotation", r.WheelRotation);)
TINKER_FIELDS(RadioSave, f("time", r.time);)
TINKER_FIELDS(TVSave, f("guid", r.guid); f("connectedTVs", r.connectedTVs); f("scale", r.scale);)
TINKER_FIELDS(TextSignSave, f("text", r.text); f("speed", r.speed); f("color", r.color);)
TINKER_FIELDS(MultiblockSave, f("GUID", r.GUID); f("Position", r.Position); f("pillar", r.pillar);
              f("Rotation", r.Rotation); f("ItemType", r.ItemType); f("indificator", r.indificator);
              f("IsGrounded", r.IsGrounded); f("PushButton", r.PushButton); f("Switch", r.Switch);
              f("controller", r.controller); f("timerController", r.timerController); f("Sensor", r.Sensor);
              f("flashlight", r.flashlight); f("plasmaGun", r.plasmaGun); f("colorful", r.colorful);
              f("thruster", r.thruster); f("jetEngine", r.jetEngine); f("DriverSeat", r.DriverSeat);
              f("hoverEngine", r.hoverEngine); f("Connection", r.Connection); f("suspension", r.suspension);
              f("mechanism", r.mechanism); f("Cannon", r.Cannon); f("camera", r.camera); f("radio", r.radio);
              f("timer", r.timer); f("logicGate", r.logicGate); f("tv", r.tv); f("textSign", r.textSign);
              f("Engine", r.Engine);)
TINKER_FIELDS(BearingSave, f("BlockPoint", r.BlockPoint); f("GUID", r.GUID); f("Position", r.Position);
              f("Scale", r.Scale); f("index", r.index); f("Rotation", r.Rotation); f("Multiplier", r.Multiplier);
              f("Side", r.Side); f("colorful", r.colorful); f("IsNeutral", r.IsNeutral);
              f("IsControlledBySeat", r.IsControlledBySeat); f("IsControlledByEngine", r.IsControlledByEngine);
              f("Connection", r.Connection); f("BackJointGUID", r.BackJointGUID);
              f("ForwardJointGUID", r.ForwardJointGUID); f("UpJointGUID", r.UpJointGUID);
              f("DownJointGUID", r.DownJointGUID); f("LeftJointGUID", r.LeftJointGUID);
              f("RightJointGUID", r.RightJointGUID); f("jointsGUID", r.jointsGUID); f("indificator", r.indificator);)
TINKER_FIELDS(TankTrackScriptSave, f("IsNeutral", r.IsNeutral); f("IsControlledByEngine", r.IsControlledByEngine);
              f("rotationDirection", r.rotationDirection); f("parentMuliblock", r.parentMuliblock);
              f("Connection", r.Connection);)
TINKER_FIELDS(RootSave, f("connectedToRootGUID", r.connectedToRootGUID); f("side", r.side);
              f("multiBlockConnectedToGUID", r.multiBlockConnectedToGUID); f("Multiblocks", r.Multiblocks);
              f("Bearings", r.Bearings); f("tankTracks", r.tankTracks); f("Position", r.Position);
              f("Rotation", r.Rotation); f("Mass", r.Mass); f("GUID", r.GUID); f("Joint", r.Joint);
              f("rigidbodiesGUID", r.rigidbodiesGUID);
              f("MultiblockAttachedToBearingGUID", r.MultiblockAttachedToBearingGUID);)
// "Version" and "MapName" stay the first two members: the save-slot menu reads the map from line 3.
TINKER_FIELDS(LevelSave, f("Version", r.Version); f("MapName", r.MapName); f("lvl", r.lvl); f("time", r.time);
              f("daylock", r.daylock); f("PlayerPosition", r.PlayerPosition); f("PlayerRotation", r.PlayerRotation);
              f("QuickAccess", r.QuickAccess); f("GroundRoot", r.GroundRoot); f("DynamicRoots", r.DynamicRoots);)
TINKER_FIELDS(ObjectSave, f("roots", r.roots);)
#undef TINKER_FIELDS

}  // namespace

// Makes the two functions that carry a record to and from JSON. They stand outside the unnamed
// namespace, so other source files can link to them, while Writer, Reader and Fields stay private
// here. A PushButtonSave with isOn true and index 3 becomes an object holding "isOn" true, then
// "index" 3. FromJson does not reset the record first, so callers should pass a newly created one;
// old values would otherwise survive where the file has no member.
#define TINKER_SAVE_RECORD(T)          \
  void Emit(Emitter& e, const T& r) {  \
    e.BeginObject();                   \
    Writer w{e};                       \
    Fields(r, w);                      \
    e.EndObject();                     \
  }                                    \
  void FromJson(const Json& j, T& r) { \
    Members m(j);                      \
    Reader rd{m};                      \
    Fields(r, rd);                     \
  }
// The list runs from the inside out: a record stands after those it contains, so the part kinds
// come before MultiblockSave, that before RootSave, and RootSave before LevelSave and ObjectSave.
TINKER_SAVE_RECORD(ConnectionSave)
TINKER_SAVE_RECORD(JointSave)
TINKER_SAVE_RECORD(PushButtonSave)
TINKER_SAVE_RECORD(SwitchSave)
TINKER_SAVE_RECORD(SensorSave)
TINKER_SAVE_RECORD(ControllerSave)
TINKER_SAVE_RECORD(TimerControllerSave)
TINKER_SAVE_RECORD(TimerSave)
TINKER_SAVE_RECORD(EngineSave)
TINKER_SAVE_RECORD(ThrusterSave)
TINKER_SAVE_RECORD(HoverEngineSave)
TINKER_SAVE_RECORD(SuspensionSave)
TINKER_SAVE_RECORD(MechanismSave)
TINKER_SAVE_RECORD(CannonSave)
TINKER_SAVE_RECORD(PlasmaGunSave)
TINKER_SAVE_RECORD(TVCameraSave)
TINKER_SAVE_RECORD(FlashLightSave)
TINKER_SAVE_RECORD(ColorfulSave)
TINKER_SAVE_RECORD(LogicGateSave)
TINKER_SAVE_RECORD(DriverSeatSave)
TINKER_SAVE_RECORD(RadioSave)
TINKER_SAVE_RECORD(TVSave)
TINKER_SAVE_RECORD(TextSignSave)
TINKER_SAVE_RECORD(MultiblockSave)
TINKER_SAVE_RECORD(BearingSave)
TINKER_SAVE_RECORD(TankTrackScriptSave)
TINKER_SAVE_RECORD(RootSave)
TINKER_SAVE_RECORD(LevelSave)
TINKER_SAVE_RECORD(ObjectSave)
#undef TINKER_SAVE_RECORD

}  // namespace savejson

// The body lives in this source file and not in a header, so other files can call it only for the
// types instantiated at the end.
template <class T>
std::string SaveJson::Write(const T& value, JsonStyle style) {
  return savejson::WriteText(value, style);
}

// T appears only in the result, so it cannot be deduced and callers must name it, as in
// Read<ObjectSave>(text, &error). The text is viewed, not copied, and has to stay alive during the
// call.
template <class T>
std::optional<T> SaveJson::Read(std::string_view text, std::string* error) {
  return savejson::ReadText<T>(text, error);
}

// Instantiates both directions for one record. It has to follow the two template definitions
// above, since an explicit instantiation needs the body in sight.
#define TINKER_SAVE_JSON_TYPE(T)                                \
  template std::string SaveJson::Write<T>(const T&, JsonStyle); \
  template std::optional<T> SaveJson::Read<T>(std::string_view, std::string*);
// A new record needs its member list, a TINKER_SAVE_RECORD line and, if other files read or write
// it on its own, a line here; without this last one their calls compile but fail to link. The
// blueprint save relies on the ObjectSave line for its SaveJson::Write call.
TINKER_SAVE_JSON_TYPE(ConnectionSave)
TINKER_SAVE_JSON_TYPE(JointSave)
TINKER_SAVE_JSON_TYPE(PushButtonSave)
TINKER_SAVE_JSON_TYPE(SwitchSave)
TINKER_SAVE_JSON_TYPE(SensorSave)
TINKER_SAVE_JSON_TYPE(ControllerSave)
TINKER_SAVE_JSON_TYPE(TimerControllerSave)
TINKER_SAVE_JSON_TYPE(TimerSave)
TINKER_SAVE_JSON_TYPE(EngineSave)
TINKER_SAVE_JSON_TYPE(ThrusterSave)
TINKER_SAVE_JSON_TYPE(HoverEngineSave)
TINKER_SAVE_JSON_TYPE(SuspensionSave)
TINKER_SAVE_JSON_TYPE(MechanismSave)
TINKER_SAVE_JSON_TYPE(CannonSave)
TINKER_SAVE_JSON_TYPE(PlasmaGunSave)
TINKER_SAVE_JSON_TYPE(TVCameraSave)
TINKER_SAVE_JSON_TYPE(FlashLightSave)
TINKER_SAVE_JSON_TYPE(ColorfulSave)
TINKER_SAVE_JSON_TYPE(LogicGateSave)
TINKER_SAVE_JSON_TYPE(DriverSeatSave)
TINKER_SAVE_JSON_TYPE(RadioSave)
TINKER_SAVE_JSON_TYPE(TVSave)
TINKER_SAVE_JSON_TYPE(TextSignSave)
TINKER_SAVE_JSON_TYPE(MultiblockSave)
TINKER_SAVE_JSON_TYPE(BearingSave)
TINKER_SAVE_JSON_TYPE(TankTrackScriptSave)
TINKER_SAVE_JSON_TYPE(RootSave)
TINKER_SAVE_JSON_TYPE(LevelSave)
TINKER_SAVE_JSON_TYPE(ObjectSave)
#undef TINKER_SAVE_JSON_TYPE

}  // namespace game
