/*
 * Passes an on/off state to a list of mechanisms and shares it, with the pairing index, with the
 * other players. A local change goes through SetOn, which runs the hook, switches the mechanisms
 * and then calls Sync. On the other copies RPCSync stores both values and switches their own
 * mechanisms, without sending again.
 */
#include "game/logic/InputActivator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "game/construction/ConstructionNet.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/logic/Mechanism.h"
#include "game/logic/PartLookup.h"
#include "game/shell/ShellLinks.h"

namespace game {

namespace {
constexpr const char* kLog = "[InputActivator]: ";
bool Gone(const engine::Ref<Mechanism>& m) { return !PartLookup::Alive(m.get()); }
}  // namespace

const bool InputActivator::rpcRegistered =
    engine::RemoteCalls::Register<InputActivator, void(bool, int)>("RPCSync", &InputActivator::RPCSync);

// An unchanged value stops here, so nothing is switched or sent twice. For an object named Lever,
// switching on reports "TurnOn" and then "TurnOn_Lever".
void InputActivator::SetOn(bool value) {
  if (value == _isOn) return;
  _isOn = value;
  const std::string action = value ? "TurnOn" : "TurnOff";
  ShellLinks::TutorialAction(action);
  ShellLinks::TutorialAction(action + "_" + gameObject()->name());
  RunHook(value);
  OnStatusChange();
  Sync();
}

// Sets the state and runs the hook only: the mechanisms are not switched and nothing is sent.
void InputActivator::SetIsOn(bool value) {
  _isOn = value;
  RunHook(value);
}

void InputActivator::SetIndex(int value) {
  _index = value;
  // Setting the same index again sends nothing, but the label is still refreshed below.
  if (value != lastIndex) {
    lastIndex = value;
    Sync();
  }
  ShowIndex();
}

void InputActivator::ShowIndex() {
  if (engine::TextMesh* label = indexText()) label->text = PartLookup::IndexLabel(_index);
}

MultiBlock* InputActivator::multiblock() {
  // Looked up on first use and kept; a lookup that finds nothing is tried again on the next call.
  if (!_multiblock) _multiblock = GetComponent<MultiBlock>();
  return _multiblock.get();
}

engine::TextMesh* InputActivator::indexText() {
  if (!_indexText) _indexText = PartLookup::IndexText(*gameObject());
  return _indexText.get();
}

engine::NetworkView* InputActivator::networkView() {
  if (!_view) _view = GetComponent<engine::NetworkView>();
  return _view.get();
}

void InputActivator::OnStatusChange() {
  DebugLog("Status Change of " + std::to_string(mechanisms.size()));
  // A copy: a part switched here may leave the list or destroy others, and the rest still switch.
  const std::vector<engine::Ref<Mechanism>> walk = mechanisms;
  for (const engine::Ref<Mechanism>& entry : walk) {
    Mechanism* m = entry.get();
    // Tested at each entry's turn, since a part switched earlier in this walk may have destroyed
    // this one.
    if (Gone(entry)) {
      DebugLog((m ? m->gameObject()->name() : std::string("(destroyed)")) + " skip");
      continue;
    }
    // A mechanism that answers true has dealt with the change itself, so the plain state is not
    // forced on it.
    if (m->ReevaluateFromInput()) continue;
    DebugLog("Set " + m->gameObject()->name() + " " + (_isOn ? "True" : "False"));
    m->SetOn(_isOn);
  }
}

void InputActivator::Sync() {
  engine::NetworkView* view = networkView();
  if (!ConstructionNet::InRoom(view)) return;
  DebugLog("[RPC]: Send Sync");
  // State and index travel together, so a change of index alone also repeats the state.
  view->RPC("RPCSync", engine::RpcTarget::OthersBufferedState, _isOn, int32_t(_index));
}

void InputActivator::RPCSync(bool state, int index) {
  DebugLog("[RPC]: Get Sync");
  // -1 is the lowest index accepted, the value OnLastPartnerGone sets; a lower one is refused
  // before anything is changed.
  if (index < -1) return void(ConstructionNet::Reject(kLog, "RPCSync with an index out of range"));
  _index = index;
  ShowIndex();
  _isOn = state;
  RunHook(state);
  // Runs even when the state is the same as before, unlike SetOn.
  OnStatusChange();
}

void InputActivator::OnSerializeNetworkView(engine::NetStream&, const engine::NetMessageInfo&) {}

// Returns true when at least one entry was dropped.
bool InputActivator::DropDestroyedMechanisms() {
  const size_t before = mechanisms.size();
  std::erase_if(mechanisms, Gone);
  return mechanisms.size() != before;
}

void InputActivator::OnLastPartnerGone() { SetIndex(-1); }

// Takes out the first match; a mechanism that is not in the list changes nothing.
void InputActivator::RemoveMechanism(Mechanism* mechanism) {
  auto it = std::find_if(mechanisms.begin(), mechanisms.end(),
                         [mechanism](const engine::Ref<Mechanism>& m) { return m.get() == mechanism; });
  if (it != mechanisms.end()) mechanisms.erase(it);
}

void InputActivator::DebugLog(const std::string& message) const {
  if (debug) PartLookup::DebugLine(*this, message);
}

}  // namespace game
