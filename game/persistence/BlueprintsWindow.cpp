#include "game/persistence/BlueprintsWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "game/persistence/Blueprint.h"
#include "game/persistence/SaveFileStore.h"
#include "game/persistence/WorldFileFormat.h"
#include "game/shell/BlueprintNames.h"
#include "game/shell/Fade.h"

namespace game {

using namespace engine;

namespace {

constexpr const char* kPrefix = "[Blueprints]: ";

void Skip(const std::string& path, const std::string& why) {
  Debug::LogWarning(std::string(kPrefix) + path + " is left out: " + why);
}

}  // namespace

void BlueprintsWindow::Awake() {
  // A window that stays active while closed is listed again whenever it opens, so a blueprint
  // saved since the last showing is there.
  if (Fade* fade = GetComponent<Fade>()) fade->onOpenEvents.AddListener([this] { Relist(); }, this);
}

void BlueprintsWindow::OnEnable() { Relist(); }

void BlueprintsWindow::Relist() {
  StopRoutine(listRoutine_);
  listing_ = true;
  listRoutine_ = StartRoutine(OnEnableCoroutine());
}

void BlueprintsWindow::ClearList() {
  Transform* parent = blueprintsParent.get();
  if (!parent) return;
  for (int i = parent->childCount() - 1; i >= 0; --i) {
    GameObject* child = parent->GetChild(i)->gameObject();
    // Detached at once, so a list shown again in the same frame holds only its new entries.
    child->transform()->SetParent(nullptr);
    Object::Destroy(child);
  }
}

Routine BlueprintsWindow::OnEnableCoroutine() {
  ClearList();
  const std::string folder = BlueprintNames::Folder();
  if (folder.empty()) {
    listing_ = false;
    co_return;
  }
  Future<std::vector<std::string>> listed = SaveFileStore::GetOrderedFilesAsync(folder, "*.txt");
  co_await listed.Wait();
  if (listed.failed()) {
    Debug::LogWarning(std::string(kPrefix) + "the folder could not be listed: " + listed.error());
    listing_ = false;
    co_return;
  }
  const std::vector<std::string> paths = listed.value().value_or(std::vector<std::string>{});
  for (const std::string& path : paths) {
    // Read, split at the last "|" and parsed on the pool, one file at a time.
    Future<WorldFileFormat::Blueprint> read = SaveFileStore::Pool().Run([path] {
      std::string error;
      auto blueprint = WorldFileFormat::ReadBlueprint(SaveFileStore::ReadFile(path), &error);
      if (!blueprint) throw SaveFileError(error);
      return std::move(*blueprint);
    });
    co_await read.Wait();
    std::optional<WorldFileFormat::Blueprint> parsed = read.value();
    if (!parsed) {
      Skip(path, read.error());
      continue;
    }
    Transform* parent = blueprintsParent.get();
    GameObject* entry = parent ? Instantiate(blueprintPrefab.path, parent, false) : nullptr;
    Blueprint* blueprint = entry ? entry->GetComponent<Blueprint>() : nullptr;
    if (!blueprint) {
      Debug::LogError(std::string(kPrefix) + "the entry template makes no blueprint entry");
      if (entry) Object::Destroy(entry);
      break;
    }
    // The texture takes the picture's own size, so any picture shows whole.
    auto texture = std::make_shared<Texture2D>(256, 256);
    if (!texture->LoadImage(parsed->picture))
      Debug::LogWarning(std::string(kPrefix) + path + ": the picture is unreadable");
    texture->Apply();
    blueprint->objectSave = std::move(parsed->save);
    blueprint->path = path;
    blueprint->SetSprite(Sprite::Create(texture));
    blueprint->SetName(path);
  }
  listing_ = false;
}

}  // namespace game
