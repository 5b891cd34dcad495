#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "game/logic/InputActivator.h"
#include "game/logic/Mechanism.h"
#include "game/logic/MechanismList.h"

namespace engine {
class TextMesh;
}

namespace game {

class Timer;

enum class GateType : int32_t { AND = 0, XAND = 1, NAND = 2, XNAND = 3, OR = 4, NOR = 5, XOR = 6, XNOR = 7 };

const char* GateTypeName(GateType type);
// None for a name that is not one of the eight.
std::optional<GateType> GateTypeFromName(std::string_view name);

// The gate's own output device: other gates and wired parts follow the gate through it.
class LogicGateInputActivatro : public InputActivator {
  TINKER_COMPONENT(LogicGateInputActivatro)
};

// Combines the states of its inputs by a selectable rule and switches the parts wired to it.
// Only the deciding copy evaluates; the others ask it to and take its result.
class LogicGate : public Mechanism, public IMechanismList {
  TINKER_COMPONENT(LogicGate)
 public:
  engine::Ref<engine::TextMesh> textMesh;
  bool lastOutput = false;
  std::vector<engine::Ref<Mechanism>> mechanisms;
  std::vector<engine::Ref<InputActivator>> activators;

  GateType gateType() const { return _gateType; }
  void SetGateType(GateType type) {
    _gateType = type;
    UpdateText();
  }

  InputActivator* inputActivator();

  // Wiring.
  using Mechanism::SetInput;
  void SetInput(InputActivator* input) override;
  void SetInput(Timer* timer) override;
  void SetInput(TimerController* sequencer) override;
  void DisconnectInput(InputActivator* input) override;
  void DisconnectInput(TimerController* sequencer) override;
  void UpdateIndexes();
  void RemoveMechanism(Mechanism* mechanism) override;

  // Evaluation.
  void UpdateStatus();
  bool ReevaluateFromInput() override {
    UpdateStatus();
    return true;
  }
  bool InputValue(InputActivator* input);
  bool All(bool value);
  bool andCase() { return All(true); }
  bool xandCase() { return All(true) || All(false); }
  bool nandCase() { return !All(true); }
  bool xnandCase() { return !All(true) && !All(false); }
  bool orCase() { return !All(false); }
  bool norCase() { return All(false); }
  bool xorCase() { return !(All(true) || All(false)) && !All(false); }
  bool xnorCase() { return All(true) || All(false); }
  void UpdateText();

  void OnTypeChange(GateType type);
  void Sync() override;
  void SetupFromSave(const MultiblockSave& save) override;

  void RPCSyncType(const std::string& name);
  void RPCSyncLogicGate(bool on, const std::string& name);
  void RPCUpdateStatus();

  void Start() override;

  static const bool rpcRegistered;

 protected:
  void OnOnAction() override;
  void OnOffAction() override;

 private:
  engine::Routine PropagateOutput();
  bool Evaluate();
  // False (and a log line) for a name that is no gate type: the gate stays as it was.
  bool TakeTypeName(const std::string& name, const char* from);
  GateType _gateType = GateType::AND;
  engine::Ref<InputActivator> _inputActivator;
};

}  // namespace game
