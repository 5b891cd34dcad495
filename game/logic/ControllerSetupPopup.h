#pragma once

#include <vector>

#include "engine/core/Routine.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/logic/SetupPopupScript.h"

namespace engine {
class Image;
class InputField;
class Text;
class Transform;
}  // namespace engine

namespace game {

class Controller;
class ControllerBearing;

// The bearing sequencer's setup window: one row per bearing, one cell per step (angle and time),
// the loop and common-time switches and the common time. Every change goes into the sequencer.
class ControllerSetupPopup : public SetupPopupScript {
  TINKER_COMPONENT(ControllerSetupPopup)
 public:
  std::vector<engine::Ref<ControllerBearing>> bearings;
  bool sync = false;
  bool loop = false;
  engine::Ref<engine::Image> loopImage;
  engine::Ref<engine::Text> syncText;
  engine::Ref<engine::GameObject> emptyText;
  engine::Ref<Controller> controller;
  engine::Ref<engine::InputField> timeInput;
  engine::Template bearingPrefab;
  engine::Ref<engine::Transform> bearingsParent;

  void Open(Controller* sequencer);
  // Rebuilds the shown programme without writing it back: the sequencer changed (an edit from
  // another player, a bearing that went), so two open windows never feed each other.
  void Reopen();
  void SetSpeed();
  void CheckIsCorrect();
  void SetSync(bool value);
  void SetLoop(bool value);
  void ToggleLoop() { SetLoop(!loop); }
  void ToggleSync() { SetSync(!sync); }
  // While true the cells show their steps without writing them back.
  bool quiet() const { return quiet_; }

  void Update() override;

 private:
  engine::Routine OpenRoutine(engine::Ref<Controller> sequencer, bool quiet);
  bool quiet_ = false;
  // One build at a time: a second open in the same frame would build the rows twice.
  engine::RoutineHandle opening_;
};

}  // namespace game
