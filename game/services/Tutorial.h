#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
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
  // Quick-access slot selected at the start; -1: none.
  int hotbarSlot = -1;
  // Wanted content of quick-access slots 0, 1, 2...; an empty entry empties that slot.
  std::vector<std::string> hotbarItems = {};
  // Respawn at `pos` (the spawn point when `pos` is zero) and fence a play area of `size` around it.
  bool respawn = false;
  engine::Vector3 pos = engine::Vector3::zero;
  engine::Vector3 size = engine::Vector3::zero;
  // Remove every construction in the world at the start.
  bool cleanUp = false;
  using S = TutorialElementState;
  S joystick = S::Active, toggleInventory = S::Deactive, toggleHotbarInventory = S::Deactive, touchpad = S::Active,
    shop = S::Deactive, inventory = S::Deactive, jump = S::Deactive, sitdown = S::Deactive, delete_ = S::Deactive,
    action = S::Deactive, blueprint = S::Deactive, help = S::Deactive, daily = S::Deactive,
    massiveBuilding = S::Deactive, gears = S::Deactive, sprint = S::Deactive, hotbar = S::Deactive,
    closeShop = S::Deactive, closeInventory = S::Deactive, quickAccessInventory = S::Deactive, preview = S::Deactive,
    hats = S::Deactive;
  bool actionButtons = false;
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
  // The HUD controls the substeps show, pulse, grey out or hide.
  engine::Ref<engine::GameObject> joystick, toggleHotbarInventory, toggleInventory, touchpad, shop, inventory, jump,
      sitdown, delete_, action, blueprint, help, daily, massiveBuilding, gears, sprint, hotbar, time, actionButtons,
      save, shopTabPay, shopTabPacks, closeShop, closeInventory, quickAccessInventory, preview, hats;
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
  std::vector<engine::Ref<engine::GameObject>> borders;
  engine::Ref<engine::GameObject> groundObject;

  // Reporter shortcuts.
  void OnMove() { Action("Move"); }
  void OnLook() { Action("Look"); }
  void SetSit(bool sitting) { Action(sitting ? "SitDown" : "StandUp"); }
  void OnBuilt() { Action("Build"); }
  void OnDelete() { Action("Delete"); }
  void SetMassive(bool on) { Action(on ? "SetMultiblockActive" : "SetMultiblockDeactive"); }

  // Operations for the substeps' events and for buttons.
  void Respawn();
  void Respawn(const engine::Vector3& position);
  void CleanUp();
  void HideMultiblock(const std::string& guid);
  void ShowMultiblock(const std::string& guid);
  void SetMechanismNonconfigurable(const std::string& guid);
  void SetMechanismConfigurable(const std::string& guid);
  // Starts the tutorial without a prepared world, on the map "superflat".
  void Init();

  static void ApplyElementState(engine::GameObject* object, TutorialElementState state);
  // The six walls of a play area of `size` around `centre`.
  void MakeBorders(const engine::Vector3& centre, const engine::Vector3& size);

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
  engine::Routine PrepareRoutine();
  engine::Routine BeginRoutine();
  engine::Routine CompletionRoutine();
  engine::Routine ShowTaskRoutine();
  void StopStepHighlights();
  void CreateBorder(const std::string& name, const engine::Vector3& centre, const engine::Vector3& size);
  void SetConfigurable(const std::string& guid, bool configurable);
  void StartSubstep();
  void HideUnavailableItems();
};

}  // namespace game
