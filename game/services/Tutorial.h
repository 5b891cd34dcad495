#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace game {

class Fade;
class Item;

enum class TutorialElementState { Deactive = 0, Active = 1, Disable = 2, Legasy = 3 };

struct Substep {
  // Localisation key of the task text; also the end of the analytics step name.
  std::string task;
  std::function<void()> onStart;
  std::function<void()> onFinish;
  // Action names to report; a name listed n times needs n reports.
  std::vector<std::string> tasks;
  // "/r" picks a random localised praise; anything else is shown as it stands.
  std::string onCompleteReplic;
  float delayOnComplete = 0.f;
};

struct Step {
  std::string name;
  // The prepared world under "Tutorial/" that starts this step; empty: the current world.
  std::string fileName;
  std::vector<Substep> substeps;
  std::vector<std::string> avalableItems;
};

// Leads a new player through steps of named actions in prepared worlds. Does nothing unless the
// preference "Tutorial" is 1; progress is stored per step in "currentStep".
class Tutorial : public engine::Behaviour {
  TINKER_COMPONENT(Tutorial)
 public:
  static inline engine::Ref<Tutorial> Instance;

  std::vector<Step> steps;
  engine::Ref<engine::Text> task;
  engine::Ref<Fade> taskFade;
  engine::Ref<engine::Text> onTaskCompleteText;
  engine::Ref<Fade> onTaskCompleteFade;
  std::vector<std::string> onCompleteReplics;
  // Ids the shop offers during the current substep.
  std::vector<std::string> items;

  int stepIndex = 0;
  int substepIndex = 0;
  std::vector<std::string> pendingTasks;
  engine::RoutineHandle completionRoutine;
  std::vector<engine::Ref<Item>> hiddenItems;

  void Action(const std::string& name);
  void OnTaskComplete();
  bool isSubstepComplete() const;
  void FinishTutorial();
  // "03_Build12_T.Place": indices below 10 get one leading zero.
  static std::string StepName(int stepIndex, const std::string& stepName, int substepIndex,
                              const std::string& substepTask);
  static bool running();

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine BeginRoutine();
  engine::Routine CompletionRoutine();
  void StartSubstep();
  void HideUnavailableItems();
  void Link();
};

}  // namespace game
