#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/BuildController.h"
#include "game/construction/Connection.h"
#include "game/construction/ItemPlacementTool.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Preview.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/items/InventoryItem.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLook.h"
#include "game/propulsion/DriverSeat.h"
#include "tests/game/shell/GameSceneFixture.h"

namespace scenario_testing {

// "level1" with the game's own content, and the player's hands: it stands somewhere, looks at a
// point, takes an item from the catalogue, places, deletes and wires with the connect tool's two
// clicks, the way a player does it. BuildCar makes a car of blocks, bearings, wheels, an engine
// and a seat on a stand block; WireCar wires it; FreeCar deletes the stand so it drops on its wheels.
class CarWorld : public shell_test::GameSceneTest {
 protected:
  struct Car {
    game::MultiBlock* stand = nullptr;
    std::vector<game::MultiBlock*> deck;  // rear, middle, front
    game::Bearing* rearLeft = nullptr;
    game::Bearing* rearRight = nullptr;
    game::Bearing* frontLeft = nullptr;
    game::Bearing* frontRight = nullptr;
    std::vector<game::MultiBlock*> wheels;
    game::MultiBlock* engine = nullptr;
    game::MultiBlock* seat = nullptr;
  };

  void TearDown() override {
    GameSceneTest::TearDown();
    // The next test of this binary may build its own parts under these paths.
    for (const std::string& path : game::ConstructionTemplatePaths()) engine::TemplateRegistry::Unregister(path);
  }

  void EnterLevel() {
    engine::SceneManager::LoadScene("level1");
    StepSeconds(2.0);
    player = game::PlayerController::Instance.get();
    ASSERT_NE(player, nullptr);
    build = player->buildController.get();
    ASSERT_NE(build, nullptr);
    origin = Ground(player->transform()->position() + engine::Vector3(0.f, 0.f, 6.f));
    feetToPivot = player->transform()->position().y - Ground(player->transform()->position()).y;
  }

  // The ground under a point (what the "Terrain" layer meets first from above).
  static engine::Vector3 Ground(const engine::Vector3& near) {
    engine::RaycastHit hit;
    const engine::Vector3 from(near.x, near.y + 50.f, near.z);
    if (engine::Physics::Raycast(from, engine::Vector3::down, hit, 200.f,
                                 engine::LayerMask::GetMask({"Terrain", "Default"})))
      return hit.point;
    return near;
  }

  game::InventoryItem* Item(const std::string& id) {
    for (game::InventoryItem* item : engine::FindObjectsOfType<game::InventoryItem>(true))
      if (item->indificator() == id) return item;
    ADD_FAILURE() << "no catalogue item " << id;
    return nullptr;
  }
  game::InventoryItem* ItemOfKind(game::ItemKind kind) {
    for (game::InventoryItem* item : engine::FindObjectsOfType<game::InventoryItem>(true))
      if (item->itemType == kind) return item;
    ADD_FAILURE() << "no catalogue item of kind " << int(kind);
    return nullptr;
  }

  void Hold(game::InventoryItem* item) {
    if (!item) return;
    build->Change(item);
    StepSeconds(0.5);
  }

  // Feet at `feet`, still.
  void StandAt(const engine::Vector3& feet) {
    player->transform()->SetPosition(feet + engine::Vector3(0.f, feetToPivot, 0.f));
    if (auto* body = player->GetComponent<engine::Rigidbody>()) {
      body->SetVelocity(engine::Vector3::zero);
      body->SetPosition(player->transform()->position());
    }
    Step(2);
  }

  // Turns the player's view onto a world point.
  void LookAt(const engine::Vector3& point) {
    game::PlayerLook* look = player->playerLook();
    ASSERT_NE(look, nullptr);
    // The eye swings with the turn and the head may lean: correct by what the camera really shows.
    auto angles = [](const engine::Vector3& d) {
      return engine::Vector2(-std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::Mathf::Rad2Deg,
                             std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg);
    };
    engine::Vector2 command = angles(point - look->camera->position());
    for (int i = 0; i < 4; ++i) {
      look->SetEuler(engine::Vector3(command.x, command.y, 0.f));
      Step(2);
      const engine::Vector2 want = angles(point - look->camera->position());
      const engine::Vector2 got = angles(look->camera->forward());
      command += want - got;
    }
    look->SetEuler(engine::Vector3(command.x, command.y, 0.f));
    Step(2);
  }

  // Stands `back` metres from the point along `from` (a flat direction), and looks at it.
  void Face(const engine::Vector3& point, const engine::Vector3& from, float back = 3.f) {
    StandAt(Ground(point + from.normalized() * back));
    LookAt(point);
  }

  std::set<game::MultiBlock*> Parts() {
    std::set<game::MultiBlock*> out;
    for (game::MultiBlock* m : engine::FindObjectsOfType<game::MultiBlock>(true))
      if (!m->gameObject()->IsPendingDestroy()) out.insert(m);
    return out;
  }

  // The part the place request made, or null.
  game::MultiBlock* Place() {
    const std::set<game::MultiBlock*> before = Parts();
    build->Place();
    Step(3);
    for (game::MultiBlock* m : Parts())
      if (!before.count(m)) return m;
    return nullptr;
  }
  game::MultiBlock* PlaceAt(game::InventoryItem* item, const engine::Vector3& aim, const engine::Vector3& from) {
    Hold(item);
    Face(aim, from);
    return Place();
  }

  // A bearing put with the bearing tool on the face of `block` that points along `outward`.
  game::Bearing* BearingOn(game::MultiBlock& block, const engine::Vector3& outward) {
    const engine::Vector3 face = block.transform()->position() + outward * 0.5f;
    Hold(Item("bearing"));
    Face(face, outward + engine::Vector3(0.f, 0.f, 0.3f));
    const std::set<game::Bearing*> before = Bearings();
    build->Place();
    Step(3);
    for (game::Bearing* b : Bearings())
      if (!before.count(b)) return b;
    return nullptr;
  }
  std::set<game::Bearing*> Bearings() {
    std::set<game::Bearing*> out;
    for (game::Bearing* b : engine::FindObjectsOfType<game::Bearing>(true))
      if (!b->gameObject()->IsPendingDestroy()) out.insert(b);
    return out;
  }

  // The wire end of a part (not of a bearing on it).
  static game::Connection* EndOf(game::MultiBlock* part) {
    if (!part) return nullptr;
    for (game::Connection* end : part->gameObject()->GetComponentsInChildren<game::Connection>(true))
      if (!end->GetComponentInParent<game::Bearing>(true)) return end;
    return nullptr;
  }

  // The connect tool's two clicks: on the first end, then on the second.
  void Wire(game::Connection* first, game::Connection* second, const engine::Vector3& from) {
    ASSERT_TRUE(first && second);
    Hold(ItemOfKind(game::ItemKind::Connectiontool));
    for (game::Connection* end : {first, second}) {
      Face(end->transform()->position(), from);
      build->Place();
      Step(3);
    }
  }

  // The delete input with the empty hand, aimed at a point.
  void DeleteAt(const engine::Vector3& aim, const engine::Vector3& from) {
    Hold(build->nothing.get());
    Face(aim, from);
    build->Delete();
    Step(3);
  }

  engine::Vector3 At(float x, float y, float z) const { return origin + engine::Vector3(x, y, z); }

  Car BuildCar() {
    using engine::Vector3;
    Car car;
    game::InventoryItem* block = Item("block");
    car.stand = PlaceAt(block, At(0.f, 0.f, 0.f), Vector3(-1.f, 0.f, -1.f));
    if (!car.stand) return car;
    const Vector3 base = car.stand->transform()->position();
    game::MultiBlock* middle = PlaceAt(block, base + Vector3(0.f, 0.5f, 0.f), Vector3(-1.f, 0.f, -1.f));
    if (!middle) return car;
    const Vector3 mid = middle->transform()->position();
    game::MultiBlock* rear = PlaceAt(block, mid + Vector3(0.f, 0.f, -0.5f), Vector3(-0.3f, 0.f, -1.f));
    game::MultiBlock* front = PlaceAt(block, mid + Vector3(0.f, 0.f, 0.5f), Vector3(-0.3f, 0.f, 1.f));
    if (!rear || !front) return car;
    car.deck = {rear, middle, front};
    car.rearLeft = BearingOn(*rear, Vector3::left);
    car.rearRight = BearingOn(*rear, Vector3::right);
    car.frontLeft = BearingOn(*front, Vector3::left);
    car.frontRight = BearingOn(*front, Vector3::right);
    game::InventoryItem* wheel = Item("wheel");
    for (game::Bearing* b : {car.rearLeft, car.rearRight, car.frontLeft, car.frontRight}) {
      if (!b) return car;
      const Vector3 out = b->transform()->position() - b->ParentBlock->transform()->position();
      car.wheels.push_back(PlaceWheel(wheel, *b, out));
    }
    car.engine =
        PlaceAt(Item("engine"), rear->transform()->position() + Vector3(0.f, 0.f, -0.5f), Vector3(0.3f, 0.f, -1.f));
    car.seat =
        PlaceAt(Item("driverseat"), front->transform()->position() + Vector3(0.f, 0.f, 0.5f), Vector3(0.3f, 0.f, 1.f));
    return car;
  }

  // The placement lays a part's up on the aimed face; a wheel turns about its own x, so the player
  // turns the ghost with the rotation buttons until its axle points out of the face.
  game::MultiBlock* PlaceWheel(game::InventoryItem* wheel, game::Bearing& bearing, const engine::Vector3& out) {
    Hold(wheel);
    Face(bearing.transform()->position() + out * 0.1f, out + engine::Vector3(0.f, 0.f, 0.4f));
    auto* tool = dynamic_cast<game::ItemPlacementTool*>(build->GetSelectedToolControl());
    if (!tool || !tool->preview) return nullptr;
    auto axleOut = [&] { return engine::Vector3::Dot(tool->preview->root()->right(), out.normalized()) > 0.99f; };
    for (const char* axis : {"z", "x", "y"}) {
      for (int i = 0; i < 4 && !axleOut(); ++i) {
        build->Rotate(axis);
        StepSeconds(0.4);
      }
      if (axleOut()) break;
    }
    if (!axleOut()) ADD_FAILURE() << "the wheel's ghost never turned its axle out of the face";
    return Place();
  }

  // Engine to the driven rear bearings, seat to engine, seat to the neutral front bearings.
  void WireCar(const Car& car) {
    using engine::Vector3;
    game::Connection* engineEnd = EndOf(car.engine);
    game::Connection* seatEnd = EndOf(car.seat);
    Wire(engineEnd, car.rearLeft->connection.get(), Vector3(-1.f, 0.f, -1.f));
    Wire(engineEnd, car.rearRight->connection.get(), Vector3(1.f, 0.f, -1.f));
    Wire(seatEnd, engineEnd, Vector3(1.f, 0.f, 0.f));
    Wire(seatEnd, car.frontLeft->connection.get(), Vector3(-1.f, 0.f, 1.f));
    Wire(seatEnd, car.frontRight->connection.get(), Vector3(1.f, 0.f, 1.f));
  }

  // Deletes the stand: the car leaves the ground's body and stands on its wheels.
  void FreeCar(const Car& car) {
    DeleteAt(car.stand->transform()->position() + engine::Vector3(-0.5f, -0.2f, 0.f), engine::Vector3::left);
    StepSeconds(2.0);
  }

  static void KeyDown(engine::KeyCode key) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::KeyDown;
    e.key = key;
    engine::InputSystem::Current().Queue(e);
  }
  static void KeyUp(engine::KeyCode key) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::KeyUp;
    e.key = key;
    engine::InputSystem::Current().Queue(e);
  }

  game::PlayerController* player = nullptr;
  game::BuildController* build = nullptr;
  engine::Vector3 origin;
  float feetToPivot = 0.f;
};

}  // namespace scenario_testing
