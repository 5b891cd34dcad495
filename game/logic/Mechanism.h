#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RemoteCalls.h"
#include "game/construction/Connection.h"
#include "game/logic/ISetupFromSave.h"

namespace engine {
class TextMesh;
}

namespace game {

class InputActivator;
class LogicGate;
class MultiBlock;
class Timer;
class TimerController;
class Sync;

// The base of every part an input can switch. It stores the state, runs the part's hooks, tells
// the other players ("RPCSync"), and keeps the echo of a received state from going out again.
// What a part does on switching lives in its OnOnAction and OnOffAction.
class Mechanism : public engine::Behaviour, public ISetupFromSave, public IWiredPart {
  TINKER_COMPONENT(Mechanism)
 public:
  bool forceActive = false;  // reads as on whatever is stored
  bool debug = false;
  bool configurable = true;  // the build controller offers the setup button
  int lastIndex = 0;
  bool getSync = false;  // a state arrived from the network: the next local switch sends nothing

  bool isOn() const { return forceActive || _isOn; }
  // The switching step: store, hook, then Sync (or clear getSync). Writing the same value again
  // runs every step again.
  void SetOn(bool value);
  // Store and hook only; for receivers of a part's own state call.
  void SetIsOn(bool value);
  void ToggleIsOn() { SetOn(!isOn()); }
  // The stored state, without the forced flag (saves).
  bool storedIsOn() const { return _isOn; }

  int index() const { return _index; }
  void SetIndex(int value);
  bool isInputConnected() const { return _isInputConnected; }
  void SetInputConnected(bool value) { _isInputConnected = value; }

  MultiBlock* multiblock();
  engine::TextMesh* indexText();
  engine::NetworkView* networkView();
  // This copy decides: no view, its own view, or the master of the structure it sits on.
  bool isMaster();

  // Attaching an input, by kind; a part already listed by that input is not listed again.
  virtual void SetInput(InputActivator* input);
  virtual void SetInput(Timer* timer);
  virtual void SetInput(LogicGate* gate);
  virtual void SetInput(TimerController* sequencer);
  virtual void DisconnectInput(InputActivator* input);
  virtual void DisconnectInput(TimerController* sequencer);
  // An input hands over its state: a part that works its own state out from its inputs (a logic
  // gate) does so here and returns true; any other part returns false and takes the state.
  virtual bool ReevaluateFromInput() { return false; }
  virtual void Sync();
  void SetupFromSave(const MultiblockSave& save) override;
  void Log(const std::string& message) const;

  void RPCSync(bool value);

  // IWiredPart: the wire end lost its last partner.
  void OnLastPartnerGone() override;

  static const bool rpcRegistered;

 protected:
  virtual void OnOnAction() {}
  virtual void OnOffAction() {}
  virtual void OnDisconnected() {}
  void RunHook(bool on) { on ? OnOnAction() : OnOffAction(); }

  bool _isOn = false;
  int _index = -1;
  bool _isInputConnected = false;

 private:
  engine::Ref<MultiBlock> _multiblock;
  engine::Ref<engine::TextMesh> _indexText;
  engine::Ref<engine::NetworkView> _view;
  engine::Ref<game::Sync> _sync;
  bool syncLooked_ = false;
};

}  // namespace game
