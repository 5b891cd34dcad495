#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneManager.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/BuildController.h"
#include "game/construction/Connection.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/items/ItemKind.h"
#include "game/items/QuickAccessPanel.h"
#include "game/items/QuickAccessSlots.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLook.h"
#include "game/propulsion/DriverSeat.h"
#include "game/propulsion/Engine.h"
#include "game/shell/InterfaceManager.h"
#include "game/world/MapsManager.h"
#include "tests/game/shell/GameSceneFixture.h"
#include "tests/game/world/WorldFixture.h"

using namespace engine;
using namespace game;

namespace {

// The game played from its title by one input script, the way a player plays it: consent, a new
// world on the island, parts dragged from the inventory into the bar, a car built and wired.
// PLAYTHROUGH_PROBE=1 prints what the player stands at and aims at each named step, and pictures
// it, for editing the script when the HUD or a part changes.
class PlayThrough : public shell_test::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    render = world_test::Render::Take();
    quality = world_test::Quality::Take();
  }
  void TearDown() override {
    InputSystem::Current().SetScript(nullptr);
    window.reset();
    GameSceneTest::TearDown();
    render.Put();
    quality.Put();
    RenderPipeline::Reset();
  }
  static std::string ScriptFile() {
    return (std::filesystem::path(TINKER_ASSETS_DIR).parent_path() / "tests/game/playthrough/playthrough.txt").string();
  }
  static std::filesystem::path OutputDir() {
    const char* dir = std::getenv("TINKER_SCREENSHOT_DIR");
    std::filesystem::path out = std::filesystem::path(dir ? dir : testing::TempDir()) / "playthrough";
    std::filesystem::create_directories(out);
    return out;
  }
  // The window opens for the first picture: drawing every frame of the play would be slow.
  void Shot(const std::string& name) {
#if defined(__SANITIZE_ADDRESS__)
    return;
#endif
    if (!window) {
      std::string error;
      Window::Options o;
      o.offscreen = true;
      o.vsync = 0;
      window = Window::Open(o, &error);
      if (!window) return;
      window->Attach();
    }
    for (int i = 0; i < 3; ++i) {
      Step(1);
      window->Swap();
    }
    const auto pixels = Renderer::Current().ReadScreenPixels();
    Texture2D shot(Screen::width(), Screen::height());
    shot.SetPixels32(pixels);
    const auto png = shot.EncodeToPNG();
    const std::string path = (OutputDir() / (name + ".png")).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  }
  // Where the player stands and what it aims at, for writing the script.
  static void Probe(const std::string& step) {
    std::cerr << "[" << step << "] scene " << SceneManager::GetActiveScene().name;
    if (PlayerController* p = PlayerController::Instance.get()) {
      const Vector3 pos = p->transform()->position();
      std::cerr << " player " << pos.x << "," << pos.y << "," << pos.z;
    }
    PlayerLook* look = FindObjectOfType<PlayerLook>();
    if (Transform* t = look ? look->camera.get() : nullptr) {
      std::cerr << " angles " << look->angleOfSight.x << "," << look->angleOfSight.y;
      RaycastHit hit;
      const Vector3 f = t->forward();
      std::cerr << " look " << f.x << "," << f.y << "," << f.z;
      if (Physics::Raycast(t->position(), t->forward(), hit, 30.f, LayerMask::GetMask({"ConnectMode"})))
        if (Connection* c = hit.collider ? hit.collider->gameObject()->GetComponent<Connection>() : nullptr)
          std::cerr << " wire end " << ItemKindName(c->Type) << " of "
                    << (c->transform()->parent() ? c->transform()->parent()->gameObject()->name() : "-");
      if (Physics::Raycast(t->position(), t->forward(), hit, 30.f))
        std::cerr << " aims " << (hit.transform() ? hit.transform()->gameObject()->name() : "?") << " at "
                  << hit.point.x << "," << hit.point.y << "," << hit.point.z;
    }
    if (BuildController* bc = BuildController::Local())
      std::cerr << " holds " << (bc->selectedItem ? bc->selectedItem->id : std::string("-"));
    std::cerr << " cursor " << int(Cursor::lockState()) << "\n   parts:";
    for (MultiBlock* m : FindObjectsOfType<MultiBlock>()) {
      const Vector3 p = m->transform()->position();
      std::cerr << " " << m->gameObject()->name() << "@" << p.x << "," << p.y << "," << p.z;
      if (Block* b = m->Blocks().empty() ? nullptr : m->Blocks()[0].get()) {
        const Vector3 pillar = b->pillar();
        if (pillar.sqrMagnitude() > 0.01f) std::cerr << " pillar " << pillar.x << "," << pillar.y << "," << pillar.z;
      }
      if (Root* r = m->Root()) std::cerr << " in " << r->gameObject()->name() << (r->rigidbody() ? "+body" : "");
    }
    for (DriverSeat* seat : FindObjectsOfType<DriverSeat>())
      std::cerr << " seat drives " << seat->mechanisms.size() << " steers " << seat->Bearings.size();
    std::cerr << "\n   ends:";
    for (Connection* c : FindObjectsOfType<Connection>()) {
      const Vector3 p = c->transform()->position();
      std::cerr << " " << (c->transform()->parent() ? c->transform()->parent()->gameObject()->name() : "-") << "@"
                << p.x << "," << p.y << "," << p.z;
    }
    std::cerr << "\n";
  }
  // The car's wire ends and parts, by the names the script aims at.
  struct Car {
    MultiBlock* engine = nullptr;
    MultiBlock* seat = nullptr;
    MultiBlock* middle = nullptr;
    std::map<std::string, Connection*> bearings;
  };
  static Car FindCar() {
    Car car;
    if (auto* e = FindObjectOfType<game::Engine>()) car.engine = e->GetComponent<MultiBlock>();
    if (auto* s = FindObjectOfType<DriverSeat>()) car.seat = s->GetComponent<MultiBlock>();
    std::vector<MultiBlock*> blocks;
    for (MultiBlock* m : FindObjectsOfType<MultiBlock>())
      if (m->gameObject()->name().rfind("YellowBlock", 0) == 0) blocks.push_back(m);
    if (blocks.size() == 3 && car.seat) {
      const Vector3 front = car.seat->transform()->position();
      std::sort(blocks.begin(), blocks.end(), [&](MultiBlock* a, MultiBlock* b) {
        return Vector3::Distance(a->transform()->position(), front) <
               Vector3::Distance(b->transform()->position(), front);
      });
      car.middle = blocks[1];
      const Transform* body = car.middle->transform();
      for (Bearing* b : FindObjectsOfType<Bearing>()) {
        const Vector3 local = body->InverseTransformPoint(b->transform()->position());
        const Vector3 seatLocal = body->InverseTransformPoint(front);
        const bool isFront = Vector3::Dot(local, seatLocal) > 0.f;
        const Vector3 side = Vector3::Cross(seatLocal, Vector3::up);
        const bool left = Vector3::Dot(local, side) > 0.f;
        car.bearings[std::string(isFront ? "front-" : "rear-") + (left ? "left" : "right")] = b->connection.get();
      }
    }
    return car;
  }
  static Connection* EndOf(MultiBlock* part) {
    if (!part) return nullptr;
    for (Connection* end : part->gameObject()->GetComponentsInChildren<Connection>(true))
      if (!end->GetComponentInParent<Bearing>(true)) return end;
    return nullptr;
  }
  // A player turns the view onto what it means to click; the script names the target.
  static void AimAt(const std::string& target) {
    const Car car = FindCar();
    Vector3 point;
    if (target == "engine" && EndOf(car.engine)) {
      point = EndOf(car.engine)->transform()->position();
    } else if (target == "seat" && EndOf(car.seat)) {
      point = EndOf(car.seat)->transform()->position();
    } else if (target == "chassis" && car.middle) {
      point = car.middle->transform()->position();
    } else if (car.bearings.count(target) && car.bearings.at(target)) {
      point = car.bearings.at(target)->transform()->position();
    } else {
      ADD_FAILURE() << "nothing to aim at called " << target;
      return;
    }
    PlayerLook* look = FindObjectOfType<PlayerLook>();
    if (!look || !look->camera) return;
    const Vector3 d = point - look->camera->position();
    look->SetEuler(Vector3(-std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg,
                           std::atan2(d.x, d.z) * Mathf::Rad2Deg, 0.f));
  }
  void Play(InputScript& script, const std::function<void(const std::string&)>& atStep) {
    std::map<int, std::vector<std::string>> byFrame;
    for (const std::string& name : script.StepNames()) byFrame[script.StepFrame(name)].push_back(name);
    const int last = byFrame.empty() ? script.lastFrame() : std::max(script.lastFrame(), byFrame.rbegin()->first);
    for (long frame = 0; frame <= last; ++frame) {
      Step(1);
      if (window) window->Swap();
      if (auto it = byFrame.find(int(frame)); it != byFrame.end())
        for (const std::string& name : it->second) {
          if (std::getenv("PLAYTHROUGH_PROBE")) {
            Probe(name);
            Shot("probe_" + name);
          }
          atStep(name);
        }
    }
  }
  world_test::Render render;
  world_test::Quality quality;
  std::unique_ptr<Window> window;
};

TEST_F(PlayThrough, FromTheTitleACarIsBuiltAndTakenOffTheGround) {
  Debug::SetEchoLevel(LogType::Error);
  auto script = std::make_shared<InputScript>();
  std::string readError;
  ASSERT_TRUE(script->LoadFile(ScriptFile(), &readError)) << readError;
  InputSystem::Current().SetScript(script);
  SceneManager::LoadScene(0);
  auto count = [](auto* none) {
    using T = std::remove_pointer_t<decltype(none)>;
    return FindObjectsOfType<T>().size();
  };
  Vector3 engineBuilt;
  Play(*script, [&](const std::string& step) {
    if (step.rfind("to-", 0) == 0) {
      AimAt(step.substr(3, step.find('.') - 3));
    } else if (step == "lifted") {
      const Car car = FindCar();
      ASSERT_TRUE(car.engine && car.seat && car.middle);
      Root* root = car.middle->Root();
      ASSERT_TRUE(root && root->rigidbody()) << "the car is a body of its own";
      EXPECT_EQ(car.engine->Root(), root) << "the engine left the ground with the car";
      EXPECT_EQ(car.seat->Root(), root);
      EXPECT_LT(Vector3::Distance(car.engine->transform()->position(), engineBuilt), 0.1f) << "held where it stood";
    } else if (step == "picture") {
      Shot("built_car");
    } else if (step == "world") {
      EXPECT_EQ(SceneManager::GetActiveScene().name, "level1");
      ASSERT_TRUE(MapsManager::Instance && MapsManager::Instance->currentMap);
      EXPECT_EQ(MapsManager::Instance->currentMap->id, "island");
    } else if (step == "bar-filled") {
      InterfaceManager* hud = InterfaceManager::Instance.get();
      ASSERT_TRUE(hud && hud->QuickAccessPanel && hud->QuickAccessPanel->QuickAccess);
      const std::vector<std::string>& bar = hud->QuickAccessPanel->QuickAccess->slots;
      ASSERT_GE(bar.size(), 7u);
      EXPECT_EQ(bar[3], "wheel");
      EXPECT_EQ(bar[5], "driverseat");
      EXPECT_EQ(bar[6], "engine");
    } else if (step == "chassis") {
      EXPECT_EQ(count((MultiBlock*)nullptr), 3u) << "three blocks in a row";
    } else if (step == "left-wheels") {
      EXPECT_EQ(count((Bearing*)nullptr), 4u);
      size_t wheels = 0;
      for (MultiBlock* m : FindObjectsOfType<MultiBlock>()) wheels += m->ItemType == ItemKind::Wheel;
      EXPECT_EQ(wheels, 4u) << "a wheel on each bearing";
    } else if (step == "car-built") {
      if (Car car = FindCar(); car.engine) engineBuilt = car.engine->transform()->position();
      EXPECT_EQ(count((game::Engine*)nullptr), 1u);
      EXPECT_EQ(count((DriverSeat*)nullptr), 1u);
    }
  });
}

}  // namespace
