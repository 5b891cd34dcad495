#include "game/services/Tutorial.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Resources.h"
#include "game/items/ItemsLinks.h"
#include "game/items/ProductsManager.h"
#include "game/persistence/LevelSaveService.h"
#include "game/player/PlayerLinks.h"
#include "game/services/Analytics.h"
#include "game/shell/Fade.h"
#include "game/shell/ShellLinks.h"
#include "game/world/MapsManager.h"

namespace game {

using namespace engine;

bool Tutorial::running() { return PlayerPrefs::GetInt("Tutorial", 0) == 1; }

std::string Tutorial::StepName(int stepIndex, const std::string& stepName, int substepIndex,
                               const std::string& substepTask) {
  auto pad = [](int i) { return (i < 10 ? "0" : "") + std::to_string(i); };
  return pad(stepIndex) + "_" + stepName + pad(substepIndex) + "_" + substepTask;
}

void Tutorial::Awake() {
  if (!running()) return;
  stepIndex = std::max(0, PlayerPrefs::GetInt("currentStep", 0));
  HideUnavailableItems();
}

void Tutorial::HideUnavailableItems() {
  if (stepIndex >= int(steps.size()) || steps[size_t(stepIndex)].avalableItems.empty()) return;
  if (!ProductsManager::instance) return;
  const auto& allowed = steps[size_t(stepIndex)].avalableItems;
  auto hide = [&](Item* item) {
    if (!item || std::find(allowed.begin(), allowed.end(), item->id) != allowed.end()) return;
    item->hidden = true;
    hiddenItems.push_back(Ref<Item>(item));
  };
  for (auto& i : ProductsManager::instance->inventoryItems) hide(i.get());
  for (auto& t : ProductsManager::instance->tools) hide(t.get());
}

void Tutorial::Start() {
  if (!running()) return;
  StartRoutine(BeginRoutine());
}

void Tutorial::Link() {
  ShellLinks::tutorialAction = [](const std::string& name) {
    if (Instance) Instance->Action(name);
  };
  PlayerLinks::tutorialExists = [] { return bool(Instance); };
  PlayerLinks::tutorialAction = [](const std::string& name) {
    if (Instance) Instance->Action(name);
  };
  ItemsLinks::tutorialItems = [] { return Instance ? Instance->items : std::vector<std::string>{}; };
}

Routine Tutorial::BeginRoutine() {
  Instance = this;
  Link();
  // A world rebuild in progress comes first: the substep may clear or respawn.
  while (LevelSaveService::Instance().isLoading) co_await NextFrame();
  substepIndex = 0;
  StartSubstep();
}

void Tutorial::StartSubstep() {
  if (stepIndex >= int(steps.size())) return;
  const Step& step = steps[size_t(stepIndex)];
  if (substepIndex >= int(step.substeps.size())) return;
  const Substep& sub = step.substeps[size_t(substepIndex)];
  pendingTasks = sub.tasks;
  if (sub.onStart) sub.onStart();
  if (task) task->SetText(Localization::Get(sub.task));
  if (taskFade) taskFade->Open();
  items.clear();
  for (const std::string& name : pendingTasks) {
    if (name.size() <= 4 || name.rfind("Buy_", 0) != 0) continue;
    const std::string id = name.substr(4);
    if (ProductsManager::instance && ProductsManager::instance->GetItem(id)) items.push_back(id);
  }
}

bool Tutorial::isSubstepComplete() const {
  return stepIndex < int(steps.size()) && substepIndex < int(steps[size_t(stepIndex)].substeps.size()) &&
         pendingTasks.empty();
}

void Tutorial::Action(const std::string& name) {
  auto it = std::find(pendingTasks.begin(), pendingTasks.end(), name);
  if (it == pendingTasks.end()) return;
  pendingTasks.erase(it);
  if (!isSubstepComplete()) return;
  const Step& step = steps[size_t(stepIndex)];
  if (Analytics::instance)
    Analytics::instance->Tutorial(
        StepName(stepIndex, step.name, substepIndex, step.substeps[size_t(substepIndex)].task));
  OnTaskComplete();
}

void Tutorial::OnTaskComplete() {
  if (completionRoutine.running()) StopRoutine(completionRoutine);
  completionRoutine = StartRoutine(CompletionRoutine());
}

Routine Tutorial::CompletionRoutine() {
  if (stepIndex >= int(steps.size()) || substepIndex >= int(steps[size_t(stepIndex)].substeps.size())) co_return;
  if (taskFade) taskFade->Close();
  const Substep finished = steps[size_t(stepIndex)].substeps[size_t(substepIndex)];
  std::string praise = finished.onCompleteReplic;
  if (praise == "/r" && !onCompleteReplics.empty())
    praise = Localization::Get(onCompleteReplics[size_t(Random::Range(0, int(onCompleteReplics.size())))]);
  if (onTaskCompleteText) onTaskCompleteText->SetText(praise);
  if (onTaskCompleteFade) onTaskCompleteFade->Open();
  if (finished.onFinish) finished.onFinish();
  substepIndex += 1;
  if (substepIndex >= int(steps[size_t(stepIndex)].substeps.size())) {
    co_await Seconds(2.0);
    if (finished.delayOnComplete > 0) co_await Seconds(finished.delayOnComplete);
    stepIndex += 1;
    PlayerPrefs::SetInt("currentStep", stepIndex);
    if (stepIndex < int(steps.size()) && !steps[size_t(stepIndex)].fileName.empty()) {
      const std::string path = "Tutorial/" + steps[size_t(stepIndex)].fileName;
      if (Resources::LoadText(path)) {
        LevelSaveService::Instance().LoadFromResources(path, *this);
        co_return;
      }
      // A build without the prepared world goes on in the current one rather than stalling.
      Debug::LogWarning("[Tutorial] No prepared world \"" + path + "\"; the step goes on here");
    }
    if (stepIndex < int(steps.size())) {
      substepIndex = 0;
      StartSubstep();
    } else {
      FinishTutorial();
    }
  } else {
    StartSubstep();
  }
  co_await Seconds(1.0);
  if (onTaskCompleteFade) onTaskCompleteFade->Close();
  completionRoutine = {};
}

void Tutorial::FinishTutorial() {
  PlayerPrefs::SetInt("TutorialSkip", 1);
  PlayerPrefs::SetInt("currentStep", 0);
  if (MapsManager::Instance) MapsManager::Instance->ToTitle();
}

void Tutorial::OnDisable() {
  for (auto& item : hiddenItems)
    if (item) item->hidden = false;
  hiddenItems.clear();
}

void Tutorial::OnDestroy() {
  if (Instance.get() != this) return;
  Instance = nullptr;
}

}  // namespace game
