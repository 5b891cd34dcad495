#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace game {

class Fade;
class Map;

// The title scene's list of saved worlds, newest first within each file format: one row per
// world with its name, last save date and size. A row loads the world (or, online, prepares a
// room with it), deletes it after a confirmation or shares the file.
class SlotsMenu : public engine::Behaviour {
  TINKER_COMPONENT(SlotsMenu)
 public:
  bool debug = false;
  engine::Ref<engine::GameObject> pendingDeleteRow;
  engine::Template fadeObjectPrefab;
  engine::Ref<Fade> warningWindow;
  engine::Ref<engine::Text> warningText;
  engine::Ref<engine::Button> warningContinueButton;
  engine::Template SlotPrefab;
  engine::Ref<engine::GameObject> EmptyRow;
  engine::Ref<engine::Transform> Content;
  engine::Ref<engine::GameObject> LoadOrNewCanvas;
  engine::Ref<engine::GameObject> ConfirmDeletePopup;
  engine::Ref<engine::GameObject> DarkPanel;
  engine::Ref<engine::ScrollRect> ScrollRect;
  std::string pendingDeleteName;
  int pendingDeleteVersion = 0;

  static constexpr const char* kShareText = "Hey! Check my crafted world in game Brassmoth Tinker: Junkyard Workshop";

  void OnSlotClicked(const std::string& name, int version);
  void OnDeleteClicked(const std::string& name, int version, engine::GameObject* row);
  void OnConfirmDeleteClicked();
  void DeleteSlot(const std::string& name, int version);
  void OnShareClicked(const std::string& name, int version);
  void ShowWarning(Map* map);
  // The replacement of `map` starts as a new world after a second.
  void Load(Map* map);
  void OnBackClicked();
  // The id of the world's map from the third line of its file, or "null".
  std::string GetMapName(const std::string& fileName);
  // "[MM/dd/yyyy HH:mm]" of a file's last write, in local time.
  static std::string DateText(const std::string& path);
  void DebugLog(const std::string& message) const;
  // True while the rows are being made.
  bool listing() const { return listing_; }

  void OnEnable() override;
  void OnDisable() override { listing_ = false; }

 private:
  void ClearList();
  engine::Routine LoadList();
  engine::Routine ResetScrollRoutine();
  engine::Routine LoadCoroutine(engine::Ref<Map> map);
  bool listing_ = false;
};

}  // namespace game
