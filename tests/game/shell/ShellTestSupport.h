/*
 * Gives shell tests a private preferences store, a canvas and small builders for panels and a
 * local player. The fixture opens the store before it clears the shell links and builds the
 * canvas, and closes it only after the world has been torn down.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIFactory.h"
#include "game/player/PlayerController.h"
#include "game/shell/Fade.h"
#include "game/shell/ShellLinks.h"
#include "tests/support/TestWorld.h"

namespace shell_test {

// The preferences in a file of this test's own, removed afterwards.
class ScopedPrefs {
 public:
  // The process id separates test processes running at once; the counter separates instances
  // within one process.
  ScopedPrefs() {
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("tinker-shell-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(dir_);
    engine::PlayerPrefs::Open((dir_ / "preferences.sqlite").string());
  }
  ~ScopedPrefs() {
    // The store is closed before its directory is deleted, and the error code overload keeps a
    // failed delete from throwing out of the destructor.
    engine::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

class ShellTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    prefs = std::make_unique<ScopedPrefs>();
    game::ShellLinks::Reset();
    engine::Screen::SetResolution(1280, 720);
    canvas = engine::UIFactory::CreateCanvas("Canvas");
    canvas->scaleMode = engine::ScaleMode::ConstantPixelSize;
  }
  void TearDown() override {
    game::ShellLinks::Reset();
    TestWorld::TearDown();
    // Released last, so whatever the world's teardown runs still finds the preferences open.
    prefs.reset();
  }
  // A panel with a group and a fade, configured before its first frame.
  game::Fade* MakePanel(const std::string& name, engine::Transform* parent = nullptr) {
    engine::Image* img = engine::UIFactory::CreateImage(name, parent ? parent : canvas->transform(),
                                                        engine::Color::white, {300.f, 200.f});
    img->gameObject()->AddComponent<engine::CanvasGroup>();
    return img->gameObject()->AddComponent<game::Fade>();
  }
  float Alpha(game::Fade* f) { return f->GetComponent<engine::CanvasGroup>()->alpha(); }
  // A local player that only answers who it is: its object stays inactive, so nothing of it runs.
  game::PlayerController* LocalPlayer(bool desktop = true) {
    engine::GameObject* go = engine::GameObject::Create("LocalPlayer");
    go->SetActive(false);
    auto* p = go->AddComponent<game::PlayerController>();
    p->forceMobileInput = !desktop;
    // Set by hand, so code that asks for the local player gets this one; a later call replaces it.
    game::PlayerController::Instance = p;
    return p;
  }
  engine::Canvas* canvas = nullptr;
  std::unique_ptr<ScopedPrefs> prefs;
};

}  // namespace shell_test
