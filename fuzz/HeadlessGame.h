#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/GameContent.h"
#include "game/logic/ItemsConnector.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/propulsion/Suspension.h"
#include "game/shell/DialogWindow.h"

namespace fuzz {

// The game's own "level1" scene in a headless engine, with preferences and saves in a folder of
// its own: the world rebuild runs in it as a load from the title does, minus the scene load.
class HeadlessGame {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  HeadlessGame() {
    dir_ = std::filesystem::temp_directory_path() / ("tinker-fuzz-world-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "data");
    engine::PlayerPrefs::Open((dir_ / "preferences.sqlite").string());
    engine::DataFolder::Set((dir_ / "data").string());
    engine::Screen::SetResolution(1280, 720);
    world_ = std::make_unique<engine::Engine>();
    world_->headless = true;
    game::RegisterGameContent();
    engine::SceneManager::LoadScene("level1");
    for (int i = 0; i < 240 && !Ready(); ++i) Step(1);
    Step(30);
    // Nobody looks at the HUD here, and laying it out would be most of every frame: its canvases
    // stop drawing while everything on them still runs.
    for (engine::Canvas* canvas : engine::Canvas::RootCanvases()) canvas->SetEnabled(false);
    ground_ = game::LevelSaveService::Instance().groundRoot;
    if (ground_) {
      groundGuid_ = ground_->GUID;
      groundBodies_ = ground_->rigidbodies;
      groundBodyGuids_ = ground_->rigidbodiesGUID;
      groundSide_ = ground_->connectionSide;
    }
  }
  ~HeadlessGame() {
    world_.reset();
    engine::DataFolder::Set("");
    engine::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // The scene is built, its rebuilder waits and the ground body is known.
  static bool Ready() {
    return game::SaveLoadManager::Instance && game::SaveLoadManager::SceneReady() &&
           game::LevelSaveService::Instance().groundRoot && game::ItemsConnector::Instance;
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) world_->Frame(kFrame);
  }

  // Rebuilds `save` as the scene bootstrap does after a load from the menu, then lets the
  // joints and the restore steps run a few frames. False when the rebuild did not end in time.
  bool Rebuild(game::LevelSave save, int mostFrames) {
    game::LevelSaveService& service = game::LevelSaveService::Instance();
    service.levelSave = std::move(save);
    service.loadRequested = true;
    if (!game::SaveLoadManager::StartRequestedLoad()) return false;
    service.loadRequested = false;
    int frames = 0;
    for (; frames < mostFrames && Loading(); ++frames) Step(1);
    Step(3);
    return !Loading();
  }
  static bool Loading() {
    return (game::SaveLoadManager::Instance && game::SaveLoadManager::Instance->loading()) ||
           game::LevelSaveService::Instance().isLoading;
  }

  // Takes away every machine and what the rebuild set on the ground body, so the next world
  // starts from the scene as it was built.
  void Clear() {
    game::Root* ground = ground_.get();
    for (game::Root* root : engine::FindObjectsOfType<game::Root>(true))
      if (root != ground) engine::Object::Destroy(root->gameObject());
    if (ground) {
      for (auto& part : ground->MultiBlocks())
        if (part) engine::Object::Destroy(part->gameObject());
      ground->Clear();
      for (auto* joint : ground->gameObject()->GetComponents<engine::ConfigurableJoint>())
        engine::Object::Destroy(joint);
      ground->GUID = groundGuid_;
      ground->SetConnectionSide(groundSide_);
      ground->SetConnectedToRoot(nullptr);
      ground->connectedToRootGUID = {};
      ground->multiBlockConnectedTo.Reset();
      ground->multiBlockConnectedToGUID = {};
      ground->MultiblockAttachedToBearing.Reset();
      ground->BlockAttachedToBearing.Reset();
      ground->rigidbodiesGUID = groundBodyGuids_;
      ground->rigidbodies = groundBodies_;
    }
    game::Suspension::updateJointOrder().clear();
    if (game::DialogWindow* dialog = game::DialogWindow::Instance.get()) {
      dialog->requests.clear();
      dialog->Close();
    }
    game::LevelSaveService& service = game::LevelSaveService::Instance();
    service.levelSave.reset();
    service.loadNotices.clear();
    // What was destroyed goes at the end of this frame.
    Step(1);
  }

  const std::filesystem::path& dir() const { return dir_; }
  game::Root* ground() const { return ground_.get(); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> world_;
  engine::Ref<game::Root> ground_;
  engine::Guid groundGuid_;
  std::vector<engine::Ref<engine::Rigidbody>> groundBodies_;
  std::vector<std::string> groundBodyGuids_;
  game::Side groundSide_ = game::Side::None;
};

}  // namespace fuzz
