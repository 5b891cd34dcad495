#pragma once

#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/logic/SetupPopupScript.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class LogicGate;

// The logic gate's setup window: the gate's inputs, each with a line to the type label coloured by
// the input's state, the type name coloured by the output, and one button per gate type.
class SetupPopupLogicgate : public SetupPopupScript {
  TINKER_COMPONENT(SetupPopupLogicgate)
 public:
  std::vector<engine::Ref<engine::Image>> lines;
  engine::Ref<engine::Transform> activatorsParent;
  engine::Template linePrefab;
  engine::Template iconPrefab;
  engine::Ref<engine::Text> typeText;
  engine::Ref<LogicGate> logicGate;

  void Open(LogicGate* gate);
  // A name that is no gate type changes nothing.
  void SetType(const std::string& name);
  void SetLGNull() { logicGate = nullptr; }
  void RebuildInputs();

  void OnEnable() override;

 private:
  engine::Routine UpdateInterface();
  engine::Routine LayoutLines();
};

}  // namespace game
