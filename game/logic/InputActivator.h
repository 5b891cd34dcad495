#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RemoteCalls.h"
#include "game/construction/Connection.h"
#include "game/logic/MechanismList.h"

namespace engine {
class TextMesh;
}

namespace game {

class Mechanism;
class MultiBlock;

// The base of every device that switches parts (buttons, switches, sensors, the output side of
// gates, timers and sequencers). A change of state goes to every wired part in wiring order, to
// the tutorial, and then to the other players ("RPCSync" with the state and the number).
class InputActivator : public engine::Behaviour,
                       public engine::NetworkObserved,
                       public IWiredPart,
                       public IMechanismList {
  TINKER_COMPONENT(InputActivator)
 public:
  bool debug = false;
  std::vector<engine::Ref<Mechanism>> mechanisms;  // in wiring order; the wire rules fill it
  int lastIndex = 0;
  bool configurable = false;  // the build controller offers the setup action

  bool isOn() const { return _isOn; }
  // The switching step: nothing for the current state; else store, tutorial, hook, hand-over, Sync.
  void SetOn(bool value);
  // Store and hook only: no tutorial, no hand-over, nothing sent.
  void SetIsOn(bool value);
  void ToggleIsOn() { SetOn(!_isOn); }

  int index() const { return _index; }
  void SetIndex(int value);

  MultiBlock* multiblock();
  engine::TextMesh* indexText();
  engine::NetworkView* networkView();

  // Hands the state to the wired parts. Every entry present when the walk begins is handled once,
  // even when switching one of them (an explosive) destroys parts or changes the list.
  virtual void OnStatusChange();
  virtual void Sync();
  void DebugLog(const std::string& message) const;

  void RPCSync(bool state, int index);

  void OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo& info) override;
  bool DropDestroyedMechanisms() override;
  void OnLastPartnerGone() override;
  void RemoveMechanism(Mechanism* mechanism) override;

  static const bool rpcRegistered;

 protected:
  virtual void OnOnAction() {}
  virtual void OnOffAction() {}
  void RunHook(bool on) { on ? OnOnAction() : OnOffAction(); }
  void ShowIndex();

  bool _isOn = false;
  int _index = -1;

 private:
  engine::Ref<MultiBlock> _multiblock;
  engine::Ref<engine::TextMesh> _indexText;
  engine::Ref<engine::NetworkView> _view;
};

}  // namespace game
