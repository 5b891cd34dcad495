#pragma once

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerBuilder.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLinks.h"
#include "game/player/PlayerLook.h"
#include "tests/support/TestWorld.h"

namespace player_testing {

// A fresh engine with the walking test scene loaded and its player started.
class PlayerScene : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    prefsDir = std::filesystem::temp_directory_path() /
               ("tinker-player-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(prefsDir);
    engine::PlayerPrefs::Open((prefsDir / "preferences.sqlite").string());
    engine::Platform::SetPlatform(engine::RuntimePlatform::Desktop);
    game::PlayerLinks::Reset();
    game::PlayerLinks::hudFlash = [this] { ++flashes; };
    game::RegisterPlayerContent();
  }
  void TearDown() override {
    game::PlayerLinks::Reset();
    TestWorld::TearDown();
    engine::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(prefsDir, ec);
    engine::Platform::SetPlatform(engine::RuntimePlatform::Desktop);
  }

  game::PlayerController* LoadWalk() {
    engine::SceneManager::LoadScene("test_walk");
    Step(3);
    return game::PlayerController::Instance.get();
  }

  void Key(engine::KeyCode k, bool down) {
    engine::InputEvent e;
    e.type = down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
    e.key = k;
    engine::InputSystem::Current().Queue(e);
  }

  // Places the player and lets it settle on whatever is below.
  void Put(game::PlayerController* p, engine::Vector3 at, double settle = 1.0) {
    p->transform()->SetPosition(at);
    p->rigidbody()->SetPosition(at);
    p->rigidbody()->SetVelocity(engine::Vector3::zero);
    StepSeconds(settle);
  }

  static float Horizontal(const engine::Vector3& v) { return engine::Vector2(v.x, v.z).magnitude(); }

  std::filesystem::path prefsDir;
  int flashes = 0;
};

}  // namespace player_testing
