/*
 * Works out one on/off state from a list of inputs and passes it to the parts wired behind the
 * gate. Wiring, a new type and a request from another copy lead to UpdateStatus. There a copy that
 * does not decide sends a request and stops, while the deciding copy evaluates, stores the result
 * through SetOn and starts PropagateOutput, which switches the gate's own input device and the
 * listed parts at the end of the frame. State and type travel together through Sync and
 * RPCSyncLogicGate. Input numbers follow the order of activators, so disconnecting an input
 * renumbers the rest.
 */
#include "game/logic/LogicGate.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "game/construction/ConstructionNet.h"
#include "game/logic/InputActivator.h"
#include "game/logic/Mechanism.h"
#include "game/logic/PushButton.h"
#include "game/logic/Switcher.h"
#include "game/logic/Timer.h"
#include "game/logic/TimerController.h"
#include "game/persistence/SaveRecords.h"
#include "game/propulsion/Suspension.h"

namespace game {

namespace {
// The position of a name is the numeric value of its GateType, and both lookups below rely on it:
// XOR is 6 and kNames[6] is "XOR". Received and saved types are matched against these names, so
// changing one makes older saves fail to match.
constexpr std::array<const char*, 8> kNames = {"AND", "XAND", "NAND", "XNAND", "OR", "NOR", "XOR", "XNOR"};
const engine::Color kOnColor(0.f, 1.f, 0.f, 1.f);
const engine::Color kOffColor(1.f, 0.f, 0.f, 1.f);
}  // namespace

const char* GateTypeName(GateType type) {
  // A negative value turns into a very large size_t, so it fails the range check too and reads as
  // AND.
  const auto i = static_cast<size_t>(type);
  return i < kNames.size() ? kNames[i] : "AND";
}

std::optional<GateType> GateTypeFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<GateType>(i);
  return std::nullopt;
}

const bool LogicGate::rpcRegistered =
    engine::RemoteCalls::Register<LogicGate, void(const std::string&)>("RPCSyncType", &LogicGate::RPCSyncType) &&
    engine::RemoteCalls::Register<LogicGate, void(bool, const std::string&)>("RPCSyncLogicGate",
                                                                             &LogicGate::RPCSyncLogicGate) &&
    engine::RemoteCalls::Register<LogicGate, void()>("RPCUpdateStatus", &LogicGate::RPCUpdateStatus);

InputActivator* LogicGate::inputActivator() {
  if (!_inputActivator) _inputActivator = GetComponent<InputActivator>();
  return _inputActivator.get();
}

// The wire is listed on both sides: activators is what the gate reads, and the input's mechanisms
// is how the input reaches the gate.
void LogicGate::SetInput(InputActivator* input) {
  if (!input) return;
  AppendOnce(activators, input);
  AppendOnce(input->mechanisms, this);
  UpdateStatus();
}

void LogicGate::SetInput(Timer* timer) {
  if (!timer) return;
  // The list holds input devices, so the timer's own device stands for it; InputValue then looks
  // for a Timer beside that device.
  AppendOnce(activators, timer->inputActivator());
  timer->AddMechanism(this);
  UpdateStatus();
}

void LogicGate::SetInput(TimerController* sequencer) {
  if (!sequencer) return;
  AppendOnce(activators, sequencer->inputActivator());
  sequencer->Add(this);
  UpdateStatus();
}

// With inputs numbered 1, 2 and 3, removing the second gives it -1 and the third becomes 2. A null
// input skips the unwiring, but the numbers and the state are still refreshed.
void LogicGate::DisconnectInput(InputActivator* input) {
  if (input) {
    std::erase_if(activators, [input](const engine::Ref<InputActivator>& a) { return a.get() == input; });
    input->SetIndex(-1);
    input->RemoveMechanism(this);
    if (Timer* timer = input->GetComponent<Timer>()) timer->RemoveMechanism(this);
  }
  UpdateIndexes();
  UpdateStatus();
}

void LogicGate::DisconnectInput(TimerController* sequencer) {
  if (sequencer) {
    InputActivator* own = sequencer->inputActivator();
    std::erase_if(activators, [own](const engine::Ref<InputActivator>& a) { return !a || a.get() == own; });
    sequencer->SetIndex(-1);
    // InputValue uses the gate's own index as its channel on the sequencer, so it is cleared
    // together with the wire.
    SetIndex(-1);
    sequencer->RemoveB(this);
    if (Timer* timer = sequencer->GetComponent<Timer>()) timer->RemoveMechanism(this);
  }
  UpdateIndexes();
  UpdateStatus();
}

void LogicGate::UpdateIndexes() {
  int i = 0;
  // Numbers start at 1, and an entry whose input is destroyed still uses one up.
  for (const engine::Ref<InputActivator>& a : activators) {
    ++i;
    if (a) a->SetIndex(i);
  }
}

void LogicGate::RemoveMechanism(Mechanism* mechanism) {
  std::erase_if(mechanisms, [mechanism](const engine::Ref<Mechanism>& m) { return m.get() == mechanism; });
}

bool LogicGate::InputValue(InputActivator* input) {
  if (!input) return false;
  // The timer is tested first, so on an object that has both a timer and a sequencer isOnFor
  // decides.
  if (Timer* timer = input->GetComponent<Timer>()) return timer->isOnFor;
  // A sequencer's output for this gate is the channel the gate is.
  if (auto* sequencer = input->GetComponent<TimerController>()) return sequencer->OutputFor(index());
  return input->isOn();
}

// With no live input there is no mismatch to find, so the result is true for either value;
// Evaluate rules that case out first.
bool LogicGate::All(bool value) {
  for (const engine::Ref<InputActivator>& a : activators) {
    if (!a) continue;  // a destroyed input no longer counts
    if (InputValue(a.get()) != value) return false;
  }
  return true;
}

bool LogicGate::Evaluate() {
  // Without this check a gate with no live input would switch on for AND, XAND, NOR and XNOR.
  const bool any = std::any_of(activators.begin(), activators.end(), [](const auto& a) { return bool(a); });
  if (!any) return false;
  // For inputs on, on, off both All(true) and All(false) are false, so NAND, XNAND, OR and XOR
  // give on and the other four give off.
  switch (_gateType) {
    case GateType::AND:
      return andCase();
    case GateType::XAND:
      return xandCase();
    case GateType::NAND:
      return nandCase();
    case GateType::XNAND:
      return xnandCase();
    case GateType::OR:
      return orCase();
    case GateType::NOR:
      return norCase();
    case GateType::XOR:
      return xorCase();
    case GateType::XNOR:
      return xnorCase();
  }
  return false;
}

void LogicGate::UpdateStatus() {
  if (!isMaster()) {
    engine::NetworkView* view = networkView();
    if (ConstructionNet::InRoom(view)) view->RPC("RPCUpdateStatus", engine::RpcTarget::OthersBufferedState);
    return;
  }
  SetOn(Evaluate());
  // Started even when the state did not change; the routine compares with lastOutput itself.
  StartRoutine(PropagateOutput());
}

// Several evaluations in one frame each start this routine. The first to resume passes on the
// state as it then stands, and the others stop at the comparison unless it has changed again.
// lastOutput begins as false, so a gate that first evaluates to off switches nothing.
engine::Routine LogicGate::PropagateOutput() {
  co_await engine::EndOfFrame();
  if (isOn() == lastOutput) co_return;
  lastOutput = isOn();
  if (InputActivator* own = inputActivator()) own->SetOn(lastOutput);
  // Switching a part can change the list or destroy other parts, so the walk uses a copy and
  // checks each entry just before use.
  const std::vector<engine::Ref<Mechanism>> walk = mechanisms;
  for (const engine::Ref<Mechanism>& entry : walk)
    if (Mechanism* m = entry.get()) m->SetOn(lastOutput);
}

void LogicGate::UpdateText() {
  if (textMesh) textMesh->text = GateTypeName(_gateType);
}

void LogicGate::OnOnAction() {
  if (textMesh) textMesh->color = kOnColor;
}

void LogicGate::OnOffAction() {
  if (textMesh) textMesh->color = kOffColor;
}

void LogicGate::Start() {
  UpdateStatus();
  UpdateText();
}

// The type is stored before UpdateStatus so that the deciding copy evaluates with it. On any other
// copy the update request leaves ahead of the type call, and RPCSyncType evaluates again once the
// type has arrived.
void LogicGate::OnTypeChange(GateType type) {
  _gateType = type;
  UpdateText();
  UpdateStatus();
  engine::NetworkView* view = networkView();
  if (ConstructionNet::InRoom(view))
    view->RPC("RPCSyncType", engine::RpcTarget::OthersBufferedState, std::string(GateTypeName(type)));
}

bool LogicGate::TakeTypeName(const std::string& name, const char* from) {
  const std::optional<GateType> type = GateTypeFromName(name);
  if (!type) {
    engine::Debug::LogWarning(std::string("[LogicGate]: ") + from + " names no gate type (\"" + name +
                              "\"); the gate keeps " + GateTypeName(_gateType));
    return false;
  }
  _gateType = *type;
  return true;
}

void LogicGate::RPCSyncType(const std::string& name) {
  if (!TakeTypeName(name, "a type call")) return;
  UpdateText();
  UpdateStatus();
}

void LogicGate::Sync() {
  engine::NetworkView* view = networkView();
  if (!ConstructionNet::InRoom(view)) return;
  Log("[RPC]: Send Sync");
  view->RPC("RPCSyncLogicGate", engine::RpcTarget::OthersBufferedState, isOn(), std::string(GateTypeName(_gateType)));
}

// Uses SetIsOn, so the received state is stored and coloured but not sent back or handed to the
// wired parts. An unknown type name does not hold up the state.
void LogicGate::RPCSyncLogicGate(bool on, const std::string& name) {
  Log("[RPC]: Get Sync");
  getSync = true;
  if (TakeTypeName(name, "a state call")) UpdateText();
  SetIsOn(on);
}

void LogicGate::RPCUpdateStatus() {
  if (isMaster()) UpdateStatus();
}

// Restores only the type and takes no on/off state from the record. Sync runs even when the type
// was missing or unknown, sending the type the gate kept.
void LogicGate::SetupFromSave(const MultiblockSave& save) {
  if (save.logicGate && save.logicGate->gateType) {
    if (TakeTypeName(*save.logicGate->gateType, "the saved record")) UpdateText();
  } else {
    engine::Debug::LogWarning("[LogicGate]: " + gameObject()->name() + " has no gate record; it keeps its type");
  }
  Sync();
}

}  // namespace game
