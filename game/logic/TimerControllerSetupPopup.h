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

class TimerController;
class TimerControllerMechanism;

// The timed sequencer's setup window: one row per channel, one cell per step, the loop and
// common-time switches and the common time. Every change goes straight into the sequencer.
class TimerControllerSetupPopup : public SetupPopupScript {
  TINKER_COMPONENT(TimerControllerSetupPopup)
 public:
  std::vector<engine::Ref<TimerControllerMechanism>> mechanisms;
  bool sync = false;
  bool loop = false;
  engine::Ref<engine::Image> loopImage;
  engine::Ref<engine::Text> syncText;
  engine::Ref<engine::GameObject> emptyText;
  engine::Ref<TimerController> timerController;
  engine::Ref<engine::InputField> timeInput;
  engine::Template mechanismPrefab;
  engine::Ref<engine::Transform> mechanismsParent;

  void Open(TimerController* sequencer);
  // Rebuilds the shown programme without writing it back (a channel went).
  void Reopen();
  void SetTime();
  void CheckIsCorrect();
  void SetSync(bool value);
  void SetLoop(bool value);
  void ToggleLoop() { SetLoop(!loop); }
  void ToggleSync() { SetSync(!sync); }
  void DiscardUser();
  // While true the cells show their steps without writing them back.
  bool quiet() const { return quiet_; }

  void Update() override;

 private:
  engine::Routine OpenRoutine(engine::Ref<TimerController> sequencer, bool quiet);
  bool quiet_ = false;
  // One build at a time: a second open in the same frame would build the rows twice.
  engine::RoutineHandle opening_;
};

}  // namespace game
