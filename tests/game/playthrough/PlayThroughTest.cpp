#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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
#include "engine/input/ControlsKit.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/AdService.h"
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
#include "game/logic/ItemsConnector.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveFileStore.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/persistence/WorldFileFormat.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLook.h"
#include "game/propulsion/DriverSeat.h"
#include "game/propulsion/Engine.h"
#include "game/shell/DependencyInjector.h"
#include "game/shell/InterfaceManager.h"
#include "game/world/MapsManager.h"
#include "tests/game/shell/GameSceneFixture.h"
#include "tests/game/world/WorldFixture.h"

using namespace engine;
using namespace game;

namespace {

// The game played from its title by one input script, the way a player plays it: consent, a new
// world on the island, parts dragged from the inventory into the bar, a car built, wired with the
// connector tool and driven, the world saved from the pause menu and loaded from the title.
// PLAYTHROUGH_PROBE=1 prints what the player stands at and aims at each named step, for editing
// the script when the HUD or a part changes; PLAYTHROUGH_PROBE=pictures pictures each step too
// (the window then opens early, so the play may turn out a little otherwise).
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
    Aside([&] {
      for (int i = 0; i < 3; ++i) {
        Step(1);
        window->Swap();
      }
    });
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
    for (Bearing* b : FindObjectsOfType<Bearing>())
      std::cerr << " bearing" << (b->IsControlledByEngine ? " engine" : "") << (b->IsControlledBySeat ? " seat" : "")
                << (b->IsNeutral ? " neutral" : "");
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
    MultiBlock* front = nullptr;
    MultiBlock* middle = nullptr;
    MultiBlock* rear = nullptr;
    std::map<std::string, Connection*> bearings;
  };
  static Car FindCar() {
    Car car;
    if (auto* e = FindObjectOfType<game::Engine>()) car.engine = e->GetComponent<MultiBlock>();
    if (auto* s = FindObjectOfType<DriverSeat>()) car.seat = s->GetComponent<MultiBlock>();
    std::vector<MultiBlock*> blocks;
    for (MultiBlock* m : FindObjectsOfType<MultiBlock>())
      if (m->gameObject()->name().rfind("YellowBlock", 0) == 0) blocks.push_back(m);
    if (blocks.size() != 3) return car;
    // The chassis was laid away from where the world began; the seat stands on its front.
    const Vector3 ahead = car.seat ? car.seat->transform()->position() : Vector3(0.f, 0.f, 1000.f);
    std::sort(blocks.begin(), blocks.end(), [&](MultiBlock* a, MultiBlock* b) {
      return Vector3::Distance(a->transform()->position(), ahead) <
             Vector3::Distance(b->transform()->position(), ahead);
    });
    car.front = blocks[0];
    car.middle = blocks[1];
    car.rear = blocks[2];
    const Transform* body = car.middle->transform();
    const Vector3 frontLocal = body->InverseTransformPoint(car.front->transform()->position());
    for (Bearing* b : FindObjectsOfType<Bearing>()) {
      const Vector3 local = body->InverseTransformPoint(b->transform()->position());
      const bool isFront = Vector3::Dot(local, frontLocal) > 0.f;
      const bool left = Vector3::Dot(local, Vector3::Cross(frontLocal, Vector3::up)) > 0.f;
      car.bearings[std::string(isFront ? "front-" : "rear-") + (left ? "left" : "right")] = b->connection.get();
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
    if (target == "forward") {
      if (PlayerLook* look = FindObjectOfType<PlayerLook>()) look->SetEuler(Vector3::zero);  // level, as at the start
      return;
    }
    if (target.rfind("side-", 0) == 0 && car.front && car.rear) {
      // The middle of a side face of the front or rear block: where a bearing goes.
      const Transform* block = (target.find("front") != std::string::npos ? car.front : car.rear)->transform();
      const bool left = target.find("left") != std::string::npos;
      point = block->position() + block->right() * (left ? -0.5f : 0.5f);
    } else if (target.rfind("top-", 0) == 0 && car.front && car.rear) {
      // The middle of the top face of the front or rear block: where the seat and the engine go.
      const Transform* block = (target == "top-front" ? car.front : car.rear)->transform();
      point = block->position() + block->up() * 0.5f;
    } else if (target == "engine" && EndOf(car.engine)) {
      point = EndOf(car.engine)->transform()->position();
    } else if (target == "seat" && EndOf(car.seat)) {
      point = EndOf(car.seat)->transform()->position();
    } else if (target == "engine-part" && car.engine) {
      point = car.engine->transform()->position();
    } else if (target == "seat-part" && car.seat) {
      point = car.seat->transform()->position();
    } else if (target == "chassis" && car.middle) {
      point = car.middle->transform()->position();
    } else if (target.rfind("face-", 0) == 0 && car.bearings.count(target.substr(5))) {
      // The middle of the bearing, a little out from the face it stands on: where a wheel goes.
      Bearing* b = car.bearings.at(target.substr(5))->MainObject->GetComponent<Bearing>();
      const Vector3 at = b->transform()->position();
      point = at + (at - b->ParentBlock->transform()->position()).normalized() * 0.1f;
    } else if (car.bearings.count(target) && car.bearings.at(target)) {
      point = car.bearings.at(target)->transform()->position();
    } else {
      ADD_FAILURE() << "nothing to aim at called " << target;
      return;
    }
    PlayerLook* look = FindObjectOfType<PlayerLook>();
    if (!look || !look->camera) return;
    // The eye sits off the axis the body turns about: turned, it sees from elsewhere. Where it
    // will be is worked out from where it sits on the body.
    auto angles = [](const Vector3& d) {
      return Vector2(-std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg,
                     std::atan2(d.x, d.z) * Mathf::Rad2Deg);
    };
    Transform* body = look->body.get();
    const Vector3 onBody = body ? body->InverseTransformPoint(look->camera->position()) : Vector3::zero;
    const Quaternion upright = body && body->parent() ? body->parent()->rotation() : Quaternion::identity;
    auto eye = [&](float yaw) {
      return body ? body->position() + upright * Quaternion::Euler(0.f, yaw, 0.f) * onBody : look->camera->position();
    };
    Vector2 command = angles(point - look->camera->position());
    for (int i = 0; i < 5; ++i) command = angles(point - eye(command.y));
    look->SetEuler(Vector3(command.x, command.y, 0.f));
  }
  // Runs the script a frame at a time; at each named step `atStep` looks. A step called
  // "await-NAME" holds the script until `awaits` says NAME is done (a load, a scene change): the
  // script's frames stay those of its lines, however long the machine takes.
  void Play(const std::function<void(const std::string&)>& atStep,
            const std::map<std::string, std::function<bool()>>& awaits = {}) {
    std::map<int, std::vector<std::string>> byFrame;
    for (const std::string& name : script->StepNames()) byFrame[script->StepFrame(name)].push_back(name);
    const int last = byFrame.empty() ? script->lastFrame() : std::max(script->lastFrame(), byFrame.rbegin()->first);
    InputSystem::Current().SetScript(script);
    for (int frame = 0; frame <= last; ++frame) {
      Step(1);
      played = frame + 1;
      if (window) window->Swap();
      if (auto it = byFrame.find(frame); it != byFrame.end())
        for (const std::string& name : it->second) {
          if (name.rfind("await-", 0) == 0) {
            auto wait = awaits.find(name.substr(6, name.find('.') - 6));
            if (wait == awaits.end()) {
              ADD_FAILURE() << "nothing to wait for at " << name;
              continue;
            }
            EXPECT_TRUE(Await(wait->second)) << "still waiting at " << name;
          }
          if (const char* probe = std::getenv("PLAYTHROUGH_PROBE")) {
            Probe(name);
            // Pictures open the window early, and a drawn frame may play out a little otherwise.
            if (std::string(probe) == "pictures") Shot("probe_" + name);
          }
          atStep(name);
        }
    }
  }
  // Frames the test steps on its own (a picture, a wait) leave the script where it was: its
  // lines keep the frames they were written for.
  template <class Steps>
  void Aside(Steps&& steps) {
    InputSystem::Current().SetScript(nullptr);
    steps();
    InputSystem::Current().SetScript(script);
    std::vector<InputEvent> done;
    for (int i = 0; i < played; ++i) script->Emit(done);
  }
  // Steps until `done` holds, for at most two minutes of real time.
  bool Await(const std::function<bool()>& done) {
    bool ok = done();
    Aside([&] {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
      while (!ok && std::chrono::steady_clock::now() < deadline) {
        Step(1);
        if (window) window->Swap();
        ok = done();
      }
    });
    return ok;
  }
  std::shared_ptr<InputScript> script = std::make_shared<InputScript>();
  int played = 0;
  world_test::Render render;
  world_test::Quality quality;
  std::unique_ptr<Window> window;
};

TEST_F(PlayThrough, FromTheTitleACarIsBuiltDrivenSavedAndLoaded) {
  Debug::SetEchoLevel(LogType::Error);
  std::string readError;
  ASSERT_TRUE(script->LoadFile(ScriptFile(), &readError)) << readError;
  SceneManager::LoadScene(0);
  auto count = [](auto* none) {
    using T = std::remove_pointer_t<decltype(none)>;
    return FindObjectsOfType<T>().size();
  };
  Vector3 engineBuilt, driveStart, savedSeat;
  // An advert shows for a few seconds of real time after a save or on the way to the title: the
  // play goes on when it has come and gone (or has not come at all within five seconds).
  std::chrono::steady_clock::time_point advertWait;
  bool advertSeen = false;
  auto advertGone = [&] {
    auto* ads = dynamic_cast<DesktopAdService*>(&AdService::Current());
    if (!ads) return true;
    const auto now = std::chrono::steady_clock::now();
    if (advertWait == std::chrono::steady_clock::time_point{}) advertWait = now, advertSeen = false;
    if (ads->FullScreenShowing()) advertSeen = true;
    const bool done = !ads->FullScreenShowing() && (advertSeen || now - advertWait > std::chrono::seconds(5));
    if (done) advertWait = {};
    return done;
  };
  auto scene = [](const char* name) { return [name] { return SceneManager::GetActiveScene().name == name; }; };
  // The saved world rebuilt: the scene is set up and the loader has let go of it.
  auto loaded = [] {
    SaveFileStore::Pool().WaitIdle();
    return SceneManager::GetActiveScene().name == "level1" && DependencyInjector::Instance &&
           DependencyInjector::Instance->injected && !LevelSaveService::Instance().isLoading &&
           SaveLoadManager::Instance && !SaveLoadManager::Instance->loading() && FindObjectOfType<DriverSeat>();
  };
  const std::map<std::string, std::function<bool()>> awaits{
      {"advert", advertGone}, {"title", scene("Menu")}, {"loaded", loaded}};
  Play(
      [&](const std::string& step) {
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
        } else if (step == "on-its-wheels") {
          const Car car = FindCar();
          ASSERT_TRUE(car.middle);
          EXPECT_GT(car.middle->transform()->up().y, 0.95f) << "let go, the car stands upright";
        } else if (step == "picture") {
          Shot("built_car");
        } else if (step == "wired") {
          const Car car = FindCar();
          ASSERT_TRUE(car.engine && car.seat && car.bearings.size() == 4u);
          Connection* engineEnd = EndOf(car.engine);
          for (const char* rear : {"rear-left", "rear-right"}) {
            EXPECT_TRUE(ItemsConnector::Wired(engineEnd, car.bearings.at(rear))) << rear << " is driven";
            EXPECT_TRUE(car.bearings.at(rear)->MainObject->GetComponent<Bearing>()->IsControlledByEngine) << rear;
          }
          auto* seat = car.seat->GetComponent<DriverSeat>();
          EXPECT_TRUE(ItemsConnector::Wired(EndOf(car.seat), engineEnd)) << "the seat drives the engine";
          EXPECT_EQ(seat->mechanisms.size(), 1u);
          EXPECT_EQ(seat->Bearings.size(), 2u) << "the seat steers the front bearings";
          for (const char* front : {"front-left", "front-right"})
            EXPECT_TRUE(car.bearings.at(front)->MainObject->GetComponent<Bearing>()->IsControlledBySeat) << front;
        } else if (step.rfind("seated", 0) == 0) {
          const Car car = FindCar();
          ASSERT_TRUE(car.seat);
          EXPECT_EQ(car.seat->GetComponent<DriverSeat>()->player.get(), PlayerController::Instance.get()) << "seated";
          driveStart = car.seat->transform()->position();
        } else if (step == "saved") {
          // The world file holds the car: its parts, its bearings and its five wires.
          const std::optional<std::string> path = LevelSaveService::GetSavePath(LevelSaveService::Instance().saveName);
          ASSERT_TRUE(path && std::filesystem::exists(*path))
              << "a world file for " << LevelSaveService::Instance().saveName;
          std::ifstream in(*path);
          const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
          std::string error;
          const std::optional<LevelSave> save = WorldFileFormat::ReadWorld(text, &error);
          ASSERT_TRUE(save) << error;
          std::map<ItemKind, int> parts;
          int bearings = 0, wires = 0;
          for (const RootSave& root : save->DynamicRoots) {
            for (const MultiblockSave& part : root.Multiblocks) {
              ++parts[part.ItemType];
              if (part.Connection) wires += int(part.Connection->OutgoingConnections.size());
            }
            for (const BearingSave& b : root.Bearings) {
              ++bearings;
              if (b.Connection) wires += int(b.Connection->OutgoingConnections.size());
            }
          }
          EXPECT_EQ(parts[ItemKind::block], 3) << "the chassis";
          EXPECT_EQ(parts[ItemKind::Wheel], 4);
          EXPECT_EQ(parts[ItemKind::Engine], 1);
          EXPECT_EQ(parts[ItemKind::DriverSeat], 1);
          EXPECT_EQ(bearings, 4);
          EXPECT_EQ(wires, 5) << "engine to two bearings, seat to the engine and to two bearings";
          savedSeat = FindCar().seat->transform()->position();
        } else if (step == "loaded") {
          const Car car = FindCar();
          ASSERT_TRUE(car.engine && car.seat && car.middle && car.bearings.size() == 4u) << "the car came back";
          EXPECT_LT(Vector3::Distance(car.seat->transform()->position(), savedSeat), 0.5f) << "where it was saved";
          EXPECT_EQ(car.seat->GetComponent<DriverSeat>()->mechanisms.size(), 1u) << "wired as it was";
          EXPECT_EQ(car.seat->GetComponent<DriverSeat>()->Bearings.size(), 2u);
          AimAt("chassis");  // the player's view comes back as it was saved: turned onto the car for the picture
          Shot("loaded_world");
        } else if (step.rfind("got-out", 0) == 0) {
          const Car car = FindCar();
          ASSERT_TRUE(car.seat);
          EXPECT_EQ(car.seat->GetComponent<DriverSeat>()->player.get(), nullptr) << "out of the seat";
          EXPECT_EQ(PlayerController::Instance->transform()->parent(), nullptr) << "on foot";
        } else if (step.rfind("driven", 0) == 0) {
          const Car car = FindCar();
          ASSERT_TRUE(car.seat && car.middle);
          Vector3 moved = car.seat->transform()->position() - driveStart;
          moved.y = 0.f;
          // The loaded car is only asked to move; the first drive is the measured one.
          EXPECT_GT(moved.magnitude(), step == "driven" ? 5.f : 1.f)
              << "held W, the car drove " << moved.magnitude() << " m";
          EXPECT_GT(car.middle->transform()->up().y, 0.8f) << "on its wheels";
          Shot(step == "driven" ? "drive" : "drive_loaded");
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
      },
      awaits);
}

}  // namespace
