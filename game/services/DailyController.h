#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/platform/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/DailyMonth.h"
#include "game/services/DailyPresent.h"

namespace game {

class Fade;
class ItemPreview;

// The title scene's two reward calendars: the regular row of presents that never resets and the
// dated special months, one present a day, judged by the trusted clock.
class DailyController : public engine::Behaviour {
  TINKER_COMPONENT(DailyController)
 public:
  static constexpr int kRecordSlots = 31;
  // The build's version text; the claim record's id rule holds from "1.8.2" on.
  static constexpr const char* kApplicationVersion = "1.8.2";

  static inline engine::Ref<DailyController> Instance;

  std::vector<engine::Ref<DailyMonth>> specialDaily;
  engine::Ref<DailyMonth> regularDaily;
  int32_t regularDay = 0;
  int32_t specialDay = 0;
  engine::Ref<Fade> fade;
  engine::Ref<ItemPreview> itemPreview;
  bool regularShown = true;
  std::vector<engine::Ref<engine::GameObject>> trash;
  std::vector<std::string> specialDaysArray = std::vector<std::string>(kRecordSlots);
  std::vector<std::string> regularDaysArray = std::vector<std::string>(kRecordSlots);
  engine::DateTime lastVisitDate;
  bool initialized = false;
  engine::Ref<engine::GameObject> regularGO, specialGO;
  engine::Ref<Fade> loadingFade;
  engine::Ref<DailyPresent> currentPresent;
  // A gears present: the template of the duplicates that stand for an item's price.
  engine::Ref<DailyPresent> dailyPrefab;
  engine::Ref<Fade> resultPanel;
  engine::Ref<engine::Text> resultText, resultName;
  engine::Ref<engine::Image> resultIcon;
  engine::Ref<engine::GameObject> resultPreview;
  engine::Ref<Fade> choiseWindow;
  engine::Ref<engine::Image> choiseImage;
  engine::Ref<engine::Button> choiseItem, choiseGears;
  engine::Ref<engine::Text> daysLeft;
  engine::Ref<engine::GameObject> emptyText;
  engine::Ref<DailyMonth> actualSpecial;
  bool debug = false;

  void Open(float delay);
  static bool blocked();
  void ShowRegularDaily();
  void ShowSpecialDaily();
  void HideMonths();
  void AddRegularDay();
  void AddSpecialDay();
  void SubstructRegularDay();
  void SubstructSpecialDay();
  void ResetSpecialMonth();
  void ClearSpecialDays();
  // Records a claim in the shown calendar and sends the "daily" event; `prize` empty = "none".
  void WriteInPrefs(const DailyPresent& present, const std::string& prize);
  void LoadState();
  void Setup();
  void Log(const std::string& message) const;

  // Claims.
  void GetReward(DailyPresent* present);
  void GetGears(DailyPresent* present);
  void GetItem(DailyPresent* present);
  void GetMap(DailyPresent* present);
  void GetNothing(DailyPresent* present);
  void ShowChoise(DailyPresent* present);
  void ShowItem(DailyPresent* present);
  void ShowMap(DailyPresent* present);
  void ShowResult();
  DailyPresent* CreateDublicate(DailyPresent* present);
  void ClearTrash();

  // Whether the grant of a tap on this present can be made; one that cannot is not recorded.
  bool CanGrant(const DailyPresent& present, bool asGears) const;

  // The claim record of the shown calendar.
  std::vector<std::string>& shownRecord() { return regularShown ? regularDaysArray : specialDaysArray; }
  static const std::string& Entry(const std::vector<std::string>& record, int slot);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine WaitForClock();
  engine::Routine OpenAfter(float delay);
  void AddDay(int32_t& counter, const std::vector<std::string>& record, const char* key, const char* line);
  void SubstructDay(int32_t& counter, const char* key, const char* line);
  static std::vector<std::string> LoadRecord(const char* key, const char* legacyPrefix);
  engine::DateTime Now() const;
  void SetCursorFree();
};

}  // namespace game
