/*
 * Holds the on/off state of a switchable part and keeps it in step with its input and with the
 * other players. Attaching an input lists the part there and runs SetOn, which stores the state,
 * runs the hook and calls Sync; RPCSync is the receiving side and sends nothing itself. getSync
 * links the two directions, and the component lookups are kept after their first success.
 */
#include "game/logic/Mechanism.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "game/construction/ConstructionNet.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/logic/InputActivator.h"
#include "game/logic/LogicGate.h"
#include "game/logic/Mechanism.h"
#include "game/logic/MechanismList.h"
#include "game/logic/PartLookup.h"
#include "game/logic/PushButton.h"
#include "game/logic/Switcher.h"
#include "game/logic/Timer.h"
#include "game/logic/TimerController.h"
#include "game/multiplayer/Sync.h"
#include "game/persistence/SaveRecords.h"
#include "game/propulsion/Suspension.h"

namespace game {

const bool Mechanism::rpcRegistered =
    engine::RemoteCalls::Register<Mechanism, void(bool)>("RPCSync", &Mechanism::RPCSync);

// After a received state sets getSync, SetOn(true) only clears the flag and a following
// SetOn(false) is sent. The hook runs in both cases, before the flag is tested.
void Mechanism::SetOn(bool value) {
  _isOn = value;
  RunHook(value);
  if (getSync) {
    getSync = false;
    return;
  }
  Sync();
}

void Mechanism::SetIsOn(bool value) {
  _isOn = value;
  RunHook(value);
}

// Sync runs only when the number differs from lastIndex, while the label is rewritten on each
// call. lastIndex begins at 0, so a first SetIndex(-1) calls Sync and a second one does not.
void Mechanism::SetIndex(int value) {
  _index = value;
  if (value != lastIndex) {
    lastIndex = value;
    Sync();
  }
  if (engine::TextMesh* label = indexText()) label->text = PartLookup::IndexLabel(value);
}

MultiBlock* Mechanism::multiblock() {
  if (!_multiblock) _multiblock = GetComponent<MultiBlock>();
  return _multiblock.get();
}

engine::TextMesh* Mechanism::indexText() {
  if (!_indexText) _indexText = PartLookup::IndexText(*gameObject());
  return _indexText.get();
}

engine::NetworkView* Mechanism::networkView() {
  if (!_view) _view = GetComponent<engine::NetworkView>();
  return _view.get();
}

bool Mechanism::isMaster() { return PartLookup::IsMaster(*this, networkView(), _sync, syncLooked_); }

void Mechanism::SetInput(InputActivator* input) {
  if (!input) return;
  _isInputConnected = true;
  AppendOnce(input->mechanisms, this);
  // The part takes the input's present state at once instead of waiting for its next change.
  SetOn(input->isOn());
}

void Mechanism::SetInput(Timer* timer) {
  if (!timer) return;
  _isInputConnected = true;
  timer->AddMechanism(this);
  SetOn(timer->isOnFor);
}

void Mechanism::SetInput(LogicGate* gate) {
  if (!gate) return;
  _isInputConnected = true;
  AppendOnce(gate->mechanisms, this);
  SetOn(gate->isOn());
}

void Mechanism::SetInput(TimerController* sequencer) {
  if (!sequencer) return;
  _isInputConnected = true;
  sequencer->Add(this);
  // The state stays; the hook runs and the state goes out again.
  SetOn(isOn());
}

// Always ends with the stored state off, whatever the input's state is. It repeats the steps of
// SetOn(false) but calls OnDisconnected only after the part has left the lists.
void Mechanism::DisconnectInput(InputActivator* input) {
  if (!input) return;
  _isInputConnected = false;
  input->RemoveMechanism(this);
  _isOn = false;
  OnOffAction();
  if (getSync)
    getSync = false;
  else
    Sync();
  // A timer or a gate drives its parts through the input device on its own object: leave their
  // lists too.
  for (IMechanismList* list : input->GetComponents<IMechanismList>())
    if (list != static_cast<IMechanismList*>(input)) list->RemoveMechanism(this);
  OnDisconnected();
}

// Unlike the other overload, this one leaves the on/off state alone and clears the index.
void Mechanism::DisconnectInput(TimerController* sequencer) {
  if (!sequencer) return;
  _isInputConnected = false;
  sequencer->RemoveB(this);
  SetIndex(-1);
  if (Timer* timer = sequencer->GetComponent<Timer>()) timer->RemoveMechanism(this);
  OnDisconnected();
}

void Mechanism::Sync() {
  engine::NetworkView* view = networkView();
  if (!ConstructionNet::InRoom(view)) return;
  Log("[RPC]: Send Sync");
  // Only the last state matters to a late joiner: it replaces the earlier one in the room.
  view->RPC("RPCSync", engine::RpcTarget::OthersBufferedState, isOn());
}

void Mechanism::RPCSync(bool value) {
  Log("[RPC]: Get Sync");
  _isOn = value;
  getSync = true;
  RunHook(value);
}

// Goes through SetOn, so the restored state also runs the hook and reaches the other players in a
// room. Without a record the part keeps its present state.
void Mechanism::SetupFromSave(const MultiblockSave& save) {
  if (!save.mechanism) {
    engine::Debug::LogError("[Mechanism]: " + gameObject()->name() + " has no mechanism record to restore");
    return;
  }
  SetOn(save.mechanism->isOn);
}

// Only the number and the connected flag are reset; the on/off state stays as it was.
void Mechanism::OnLastPartnerGone() {
  SetIndex(-1);
  _isInputConnected = false;
}

void Mechanism::Log(const std::string& message) const {
  if (debug) PartLookup::DebugLine(*this, message);
}

}  // namespace game
