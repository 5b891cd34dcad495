/*
 * Rebuilds its rows whenever it is enabled: OnEnable starts LoadList, which clears the old rows,
 * waits for the file listing and then makes one row per frame. Rows call back with their name and
 * version, which LevelSaveService turns into a path or a map id. Deleting takes two steps that
 * share the pendingDelete fields, so OnDeleteClicked has to come before OnConfirmDeleteClicked.
 */
#include "game/persistence/SlotsMenu.h"

#include <cctype>
#include <chrono>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/Network.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/multiplayer/MenuMultiPlayerManager.h"
#include "game/persistence/FileSizeFormatter.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SlotUI.h"
#include "game/persistence/WorldFileFormat.h"
#include "game/services/AdsManager.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/Fade.h"
#include "game/shell/MainMenu.h"
#include "game/shell/RectFade.h"
#include "game/shell/ShellLinks.h"
#include "game/world/AssetBundlesManager.h"
#include "game/world/MapsManager.h"

namespace game {

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string Upper(std::string s) {
  // The cast matters: std::toupper is undefined for negative values, which a plain char can hold
  // for non-ASCII bytes.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

void SlotsMenu::DebugLog(const std::string& message) const {
  if (debug) Debug::Log("[SlotsMenu]: " + message);
}

void SlotsMenu::OnEnable() {
  // Set before the routine starts, so listing() is already true while the files are still being
  // looked up. LoadList clears it at its end, OnDisable on an early close.
  listing_ = true;
  StartRoutine(LoadList());
}

void SlotsMenu::ClearList() {
  Transform* content = Content.get();
  if (!content) return;
  // Runs from the last child to the first, because detaching a row shifts the indices of those
  // after it.
  for (int i = content->childCount() - 1; i >= 0; --i) {
    GameObject* child = content->GetChild(i)->gameObject();
    // The placeholder is recognised by its object name and is shown again instead of destroyed.
    // Renaming that object would get it deleted with the rows.
    if (child->name() == "Empty") {
      child->SetActive(true);
      continue;
    }
    // Detached first, so the row no longer counts as a child of the content, whenever the
    // destruction itself takes effect.
    child->transform()->SetParent(nullptr);
    Object::Destroy(child);
  }
}

// Started by LoadList and not awaited, so the position is set after two frame ends, however many
// rows exist by then.
Routine SlotsMenu::ResetScrollRoutine() {
  co_await EndOfFrame();
  co_await EndOfFrame();
  if (ScrollRect) ScrollRect->SetNormalizedPosition({0.f, 0.f});
}

std::string SlotsMenu::DateText(const std::string& path) {
  std::error_code ec;
  const fs::file_time_type written = fs::last_write_time(path, ec);
  if (ec) return "[]";
  // The file clock's epoch is up to the implementation, so the time is converted to the system
  // clock, which counts from the Unix epoch.
  const auto since = std::chrono::file_clock::to_sys(written).time_since_epoch();
  const double unix = std::chrono::duration<double>(since).count();
  const DateTime local = DeviceClock::ToLocal(DateTime::FromUnixSeconds(unix));
  return "[" + DateTimeFormats::Format(local, "MM/dd/yyyy HH:mm") + "]";
}

std::string SlotsMenu::GetMapName(const std::string& fileName) {
  // The text "null" is the marker for no map: an empty name, a missing file and an unreadable map
  // line all end in it, so callers never get an empty optional.
  if (fileName.empty() || fileName == "null") return "null";
  const std::string path = (fs::path(DataFolder::Path()) / fileName).string();
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    DebugLog(fileName + " not exists");
    return "null";
  }
  // A file whose third line is not the map line (edited by hand, or not a world) names no map.
  return WorldFileFormat::ReadMapName(path).value_or("null");
}

Routine SlotsMenu::LoadList() {
  ClearList();
  StartRoutine(ResetScrollRoutine());
  Future<std::vector<std::string>> listed = LevelSaveService::GetSaveFilesAsync(DataFolder::Path());
  co_await listed.Wait();
  if (listed.failed()) Debug::LogWarning("[SlotsMenu]: the saved worlds could not be listed: " + listed.error());
  // A failed listing continues as an empty one: the warning is logged, no rows are made and
  // EmptyRow is not hidden.
  const std::vector<std::string> paths = listed.value().value_or(std::vector<std::string>{});
  if (!paths.empty() && EmptyRow) EmptyRow->SetActive(false);
  DebugLog(std::to_string(paths.size()) + " worlds founded");
  for (const std::string& path : paths) {
    // Fetched anew for each row, since the routine sleeps for a frame between rows and the content
    // may be gone when it resumes.
    Transform* content = Content.get();
    if (!content) break;
    const std::string fileName = fs::path(path).filename().string();
    const std::string date = DateText(path);
    const std::string size = FileSizeFormatter::Format(path);
    const std::string name = LevelSaveService::StripSaveSuffix(fileName);
    DebugLog("save: " + name);
    GameObject* row = Instantiate(SlotPrefab.path, content, false);
    SlotUI* slot = row ? row->GetComponent<SlotUI>() : nullptr;
    if (!slot) {
      // All rows come from the same template, so the loop stops here instead of failing again for
      // each remaining world. The half-made row is removed first.
      Debug::LogError("[SlotsMenu]: the row template makes no slot row");
      if (row) Object::Destroy(row);
      break;
    }
    slot->SaveName = name;
    slot->SlotsMenu = this;
    if (slot->SaveNameText) slot->SaveNameText->SetText(name);
    const std::string mapId = GetMapName(fileName);
    MapsManager* maps = MapsManager::Instance.get();
    Map* map = maps ? maps->GetMapByID(mapId, true) : nullptr;
    slot->map = map;
    DebugLog("file name" + fileName);
    // An unknown map leaves the row uncovered and without a warning; the click is then answered by
    // the dialog in OnSlotClicked.
    if (map) {
      if (!map->isBought()) slot->Block(ShellLinks::Localize("Menu.Load.MapRequired") + " " + Upper(mapId));
      if (map->redirectTo) slot->SetWarningActive(true);
    }
    slot->SaverVersion = LevelSave::kVersion;
    if (slot->DateText) slot->DateText->SetText(date);
    if (slot->SizeText) slot->SizeText->SetText(size);
    // One row per frame spreads the cost of a long list: 40 worlds take about 40 frames, and
    // listing() stays true meanwhile.
    co_await NextFrame();
  }
  listing_ = false;
}

void SlotsMenu::OnSlotClicked(const std::string& name, int version) {
  MapsManager* maps = MapsManager::Instance.get();
  const std::optional<std::string> mapId = LevelSaveService::GetSaveMapName(name, version);
  // Either a missing MapsManager or a world without a readable map id gives a null map here, and
  // both end in the dialog below.
  Map* map = maps && mapId ? maps->GetMapByID(*mapId) : nullptr;
  if (!map) {
    // Nothing to load the world into: say so instead of doing nothing.
    Debug::LogWarning("[SlotsMenu]: " + name + " is on a map this game does not have");
    if (DialogWindow* dialog = DialogWindow::Instance.get())
      dialog->Open("This world's map is not in the game.", "Warning", {});
    return;
  }
  // A map that needs no download passes at once. A downloadable one passes only if its cache flag
  // is set: for the id "Yard" that is a nonzero "Yard_cache" in PlayerPrefs, and an absent entry
  // counts as 0.
  if (!map->downloadable || PlayerPrefs::GetInt(map->id + "_cache", 0) != 0) {
    if (!Network::IsConnected()) {
      DebugLog("Interstital - NewGame/LoadGame");
      LevelSaveService::Instance().LoadGame(name, version, *this);
      return;
    }
    if (Fade* own = GetComponent<Fade>()) own->Close();
    // Online the world is not loaded here. Its path, name, version and map are handed to the
    // multiplayer menu, which needs them for the room.
    if (MenuMultiPlayerManager* online = MenuMultiPlayerManager::Instance.get()) {
      online->levelSave = LevelSaveService::GetSavePath(name, version).value_or("");
      online->SelectMap(map->id);
      online->slotName = name;
      online->saverVersion = version;
      maps->currentMap = map;
      online->SelectMap(name, map->icon);
    }
    DebugLog("Interstital - CreateRoom/LoadGame");
    return;
  }
  if (DialogWindow* dialog = DialogWindow::Instance.get())
    dialog->Open(ShellLinks::Localize("Menu.MessageDownload"), ShellLinks::Localize("Menu.Warning"), [] {
      if (AssetBundlesManager* bundles = AssetBundlesManager::Instance.get()) bundles->Init();
    });
}

void SlotsMenu::OnDeleteClicked(const std::string& name, int version, GameObject* row) {
  // Nothing is deleted yet. The choice is only remembered, and a later click on another row
  // overwrites it.
  pendingDeleteName = name;
  pendingDeleteVersion = version;
  pendingDeleteRow = row;
  if (DarkPanel) DarkPanel->SetActive(true);
  if (ConfirmDeletePopup) ConfirmDeletePopup->SetActive(true);
}

void SlotsMenu::OnConfirmDeleteClicked() { DeleteSlot(pendingDeleteName, pendingDeleteVersion); }

void SlotsMenu::DeleteSlot(const std::string& name, int version) {
  // With no path for the name there is nothing to remove on disk, and the row is still taken away
  // below.
  if (const std::optional<std::string> path = LevelSaveService::GetSavePath(name, version)) {
    std::error_code ec;
    // Removing a file that is already gone is not an error for this overload, so such a row
    // disappears as well. Only a real failure sets ec.
    fs::remove(*path, ec);
    if (ec) {
      // The row stays: the world is still there.
      Debug::LogError("[SlotsMenu]: " + *path + " could not be deleted: " + ec.message());
      if (DialogWindow* dialog = DialogWindow::Instance.get())
        dialog->Open("The world could not be deleted.", "Warning", {});
      return;
    }
  }
  GameObject* row = pendingDeleteRow.get();
  if (!row) return;
  // The collapsing placeholder is given the row's transform, so it has to be made before the row
  // is destroyed.
  if (Transform* parent = row->transform()->parent())
    if (GameObject* placeholder = Instantiate(fadeObjectPrefab.path, parent, false))
      if (auto* collapse = placeholder->GetComponent<RectFade>()) collapse->FadeOut(row->transform(), 10.f);
  Object::Destroy(row);
  // Forgetting the row makes a repeated confirmation stop at the null check above.
  pendingDeleteRow.Reset();
}

void SlotsMenu::OnShareClicked(const std::string& name, int version) {
  const std::optional<std::string> path = LevelSaveService::GetSavePath(name, version);
  if (!path) return;
  Share::ShareFile(*path, std::string(kShareText) + "\n" + MainMenu::kStorePageUrl, "Share Map", "Brassmoth Tinker");
}

void SlotsMenu::ShowWarning(Map* map) {
  if (!map || !map->redirectTo) return;
  if (warningText)
    warningText->SetText("You haven't got this map or it was deprecated. If you will continue '" +
                         map->redirectTo->name +
                         "' will be loaded. Some items can be lost as they can fall through textures");
  if (warningWindow) warningWindow->Open();
  if (!warningContinueButton) return;
  // All rows share this one button. Without clearing it, a click would also run the listeners of
  // warnings shown earlier and load their maps too.
  warningContinueButton->onClick.RemoveAllListeners();
  // The listener keeps a Ref instead of the raw pointer and tests it on the click, which may come
  // much later.
  Ref<Map> target(map);
  warningContinueButton->onClick.AddListener(
      [this, target] {
        if (target) Load(target.get());
      },
      this);
}

void SlotsMenu::Load(Map* map) {
  if (AdsManager* ads = AdsManager::instance.get()) ads->HideBanner();
  StartRoutine(LoadCoroutine(Ref<Map>(map)));
}

// The map is taken by value, so the coroutine keeps its own Ref across the one-second wait. Both
// it and the manager are looked at only after the wait.
Routine SlotsMenu::LoadCoroutine(Ref<Map> map) {
  co_await Seconds(1.f);
  MapsManager* maps = MapsManager::Instance.get();
  if (!map || !maps) co_return;
  maps->LoadMap(map->GetMap());
}

void SlotsMenu::OnBackClicked() {
  gameObject()->SetActive(false);
  // Online the list was opened over the room's creation panel, which is still there.
  if (LoadOrNewCanvas && !Network::IsConnected()) LoadOrNewCanvas->SetActive(true);
}

}  // namespace game
