#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/Connection.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/items/InventoryPopup.h"
#include "game/items/QuickAccessSlots.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveFileStore.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/persistence/WorldFileFormat.h"
#include "game/player/PlayerController.h"
#include "game/shell/DependencyInjector.h"
#include "game/shell/InterfaceManager.h"
#include "game/world/DayNightManager.h"
#include "game/world/MapsManager.h"
#include "tests/game/shell/GameSceneFixture.h"

using namespace engine;
using namespace game;
using Json = nlohmann::ordered_json;

namespace {

// A world file written by hand, key by key from the record tables, not by the game: a car of
// three blocks with a wheel on a bearing on its Left and its Right face, an engine wired to both
// bearings, a seat wired to the engine and a suspension; a board of every logic and function part
// wired among themselves; a block built on the ground; the clock, the player and the bar. It is
// played from the title's saved worlds into the game scene.
class HandWrittenCarWorld : public shell_test::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    LevelSaveService::ResetForTesting();
    MapsManager::Instance.Reset();
    const auto text = Resources::LoadText("persistence/handwritten_car_world");
    ASSERT_TRUE(text);
    written = *text;
    file = Json::parse(written);
    ASSERT_TRUE(Files::WriteAtomic(DataFolder::Path() + "/Hand car" + WorldFileFormat::kWorldSuffix, written));
  }
  void TearDown() override {
    if (MapsManager::Instance) Object::DestroyImmediate(MapsManager::Instance->gameObject());
    MapsManager::Instance.Reset();
    LevelSaveService::ResetForTesting();
    GameSceneTest::TearDown();
  }
  bool Playing() {
    return SceneManager::GetActiveScene().name == "level1" && DependencyInjector::Instance &&
           DependencyInjector::Instance->injected && SaveLoadManager::Instance &&
           !SaveLoadManager::Instance->loading() && !LevelSaveService::Instance().isLoading;
  }
  // From the title, as the saved-worlds menu plays a slot; waits until the world is rebuilt.
  void Play() {
    SceneManager::LoadScene(0);
    Step(3);
    ASSERT_TRUE(MapsManager::Instance);
    LevelSaveService::Instance().LoadGame("Hand car", LevelSave::kVersion, *MapsManager::Instance);
    for (int i = 0; i < 900 && !(Playing() && i > 30); ++i) {
      SaveFileStore::Pool().WaitIdle();
      Step(1);
    }
    ASSERT_TRUE(Playing()) << SceneManager::GetActiveScene().name;
    EXPECT_TRUE(SaveLoadManager::Instance->problems().empty()) << SaveLoadManager::Instance->problems().front();
  }
  const Json& Body(const std::string& guid) const {
    for (const Json& r : file["DynamicRoots"])
      if (r["GUID"] == guid) return r;
    return file["GroundRoot"];
  }
  // Where the file puts a part in the world: its body's place and turn applied to its own place.
  std::optional<Vector3> WorldPositionInFile(const std::string& guid) const {
    for (const Json& r : file["DynamicRoots"])
      for (const Json& m : r["Multiblocks"])
        if (m["GUID"] == guid) return Turn(r) * Vec(m["Position"]) + Vec(r["Position"]);
    return std::nullopt;
  }
  static Vector3 Vec(const Json& v) { return Vector3(v["x"], v["y"], v["z"]); }
  static Quaternion Turn(const Json& r) {
    const Json& q = r["Rotation"];
    return Quaternion::FromXYZW(q["x"], q["y"], q["z"], q["w"]);
  }
  static Json JsonOf(const Vector3& v) { return Json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
  // A loaded body is re-centred once on its parts, which moves the body and, the other way, its
  // parts, bearings and the anchors of the bodies hung on it. The saved text is taken back to the
  // file's centre so that the records compare member for member; what a body hangs on is sorted,
  // as the bodies join in the order the scene makes them.
  Json Recentred(Json saved, std::set<std::string>& moved) const {
    std::map<std::string, Vector3> shift;
    for (Json& r : saved["DynamicRoots"]) {
      const Json* mine = nullptr;
      for (const Json& w : file["DynamicRoots"])
        if (w["GUID"] == r["GUID"]) mine = &w;
      if (!mine || r["Multiblocks"].empty() || (*mine)["Multiblocks"].empty()) continue;
      const Json& first = (*mine)["Multiblocks"][0];
      for (const Json& m : r["Multiblocks"])
        if (m["GUID"] == first["GUID"]) shift[r["GUID"]] = Vec(m["Position"]) - Vec(first["Position"]);
      const Vector3 d = shift[r["GUID"]];
      if (d.sqrMagnitude() > 1e-6f) moved.insert(r["GUID"]);
      r["Position"] = JsonOf(Vec(r["Position"]) + Turn(r) * d);
      for (Json& m : r["Multiblocks"]) m["Position"] = JsonOf(Vec(m["Position"]) - d);
      for (Json& b : r["Bearings"])
        for (const char* axis : {"X", "Y", "Z"})
          b["BlockPoint"][axis] = b["BlockPoint"][axis].get<float>() - d[axis[0] - 'X'];
    }
    for (Json& r : saved["DynamicRoots"]) {
      if (r["Joint"].is_object() && r["Joint"]["ConnectedBodyGUID"].is_string()) {
        Json& anchor = r["Joint"]["ConnectedAnchor"];
        anchor = JsonOf(Vec(anchor) - shift[r["Joint"]["ConnectedBodyGUID"]]);
      }
      std::sort(r["rigidbodiesGUID"].begin(), r["rigidbodiesGUID"].end());
    }
    return saved;
  }
  std::string written;
  Json file;
};

// Angles in degrees, equal when they differ by a whole turn.
float AngleGap(float a, float b) {
  const float d = std::fmod(std::fabs(a - b), 360.f);
  return std::min(d, 360.f - d);
}

// Compares a re-saved record with the hand-written one: the same members in the same order, and
// the same values, except where the game recomputes a value on load or lets physics settle it.
class Compare {
 public:
  std::vector<std::string> faults;

  void Run(const Json& want, const Json& got, const std::string& at) {
    if (Skipped(at)) return;
    if (want.is_object()) return Object(want, got, at);
    if (want.is_array()) return Array(want, got, at);
    if (want.is_number_float() || (want.is_number() && got.is_number_float())) {
      if (!got.is_number()) return Fault(at, want, got);
      const float a = want.get<float>(), b = got.get<float>();
      const bool angle = at.find("eulerAngles") != std::string::npos;
      const float gap = angle ? AngleGap(a, b) : std::fabs(a - b);
      if (gap > Tolerance(at) * (angle ? 100.f : 1.f)) Fault(at, want, got);
      return;
    }
    if (want != got) Fault(at, want, got);
  }

 private:
  // Where physics has the last word: bodies settle on the ground, the player on his feet.
  static float Tolerance(const std::string& at) {
    const bool body = at.find("Multiblocks") == std::string::npos && at.find("Bearings") == std::string::npos;
    if (at.rfind("PlayerPosition", 0) == 0) return 0.3f;
    if (at.rfind("PlayerRotation", 0) == 0) return 0.02f;
    if (body && (at.find(".Position") != std::string::npos || at.find(".Rotation") != std::string::npos)) return 0.1f;
    if (at.find("ConnectedAnchor") != std::string::npos) return 0.05f;
    return 1e-4f;
  }
  static bool Skipped(const std::string& at) {
    // The clock runs on and the bar follows the catalogue: both are checked on their own.
    // A bearing's neutral flag is never read: the wires decide it. Nor is a part's grounded flag:
    // the part keeps its own.
    return at == "time" || at == "QuickAccess" || at.ends_with(".IsNeutral") || at.ends_with(".IsGrounded");
  }
  void Object(const Json& want, const Json& got, const std::string& at) {
    if (!got.is_object()) return Fault(at, want, got);
    std::vector<std::string> a, b;
    for (auto& [k, v] : want.items()) a.push_back(k);
    for (auto& [k, v] : got.items()) b.push_back(k);
    if (a != b) {
      faults.push_back(at + ": members differ in name or order");
      return;
    }
    for (auto& [k, v] : want.items()) Run(v, got[k], at.empty() ? k : at + "." + k);
  }
  void Array(const Json& want, const Json& got, const std::string& at) {
    if (!got.is_array() || got.size() != want.size()) return Fault(at, want, got);
    // Records with an identifier are matched by it; the rest by place.
    const bool keyed = !want.empty() && want[0].is_object() && want[0].contains("GUID");
    for (size_t i = 0; i < want.size(); ++i) {
      const Json* other = &got[i];
      if (keyed) {
        other = nullptr;
        for (const Json& g : got)
          if (g["GUID"] == want[i]["GUID"]) other = &g;
        if (!other) {
          faults.push_back(at + ": " + want[i]["GUID"].dump() + " is gone");
          continue;
        }
      }
      Run(want[i], *other, at + "[" + (keyed ? want[i]["GUID"].get<std::string>() : std::to_string(i)) + "]");
    }
  }
  void Fault(const std::string& at, const Json& want, const Json& got) {
    std::string w = want.dump(), g = got.dump();
    if (w.size() > 160) w = w.substr(0, 160) + "...";
    if (g.size() > 160) g = g.substr(0, 160) + "...";
    faults.push_back(at + ": written " + w + ", saved " + g);
  }
};

TEST_F(HandWrittenCarWorld, ComesBackWhole) {
  ASSERT_NO_FATAL_FAILURE(Play());
  // Every bearing on its block and face, holding its wheel's joint there. The rear ones are the
  // engine's, whatever the file says of the first; the front ones roll free.
  std::map<std::string, std::string> faces;
  for (Bearing* b : FindObjectsOfType<Bearing>(false)) {
    Block* block = b->ParentBlock.get();
    ASSERT_NE(block, nullptr) << b->GUID();
    ASSERT_TRUE(block->MultiBlock);
    faces[b->GUID()] = block->MultiBlock->GUID.ToString() + " " + std::string(SideName(b->Side)) +
                       (b->IsNeutral ? " neutral" : "") + (b->IsControlledByEngine ? " engine" : "");
    EXPECT_EQ(block->GetBearingObject(b->Side), b->RootObject.get());
    EXPECT_NE(block->GetJointBySide(b->Side), nullptr) << "the wheel's joint on that face";
  }
  const std::string id = "ca11ab1e-0000-4000-8000-000000000";
  const std::map<std::string, std::string> want{{id + "401", id + "201 Left engine"},
                                                {id + "402", id + "203 Right engine"},
                                                {id + "403", id + "207 Left neutral"},
                                                {id + "404", id + "209 Right neutral"}};
  EXPECT_EQ(faces, want);

  // Every wire of the file, and no other.
  std::set<std::pair<std::string, std::string>> wires, wantWires;
  for (Connection* end : FindObjectsOfType<Connection>(false))
    for (const auto& wire : end->OutgoingConnections)
      if (wire.Connection) wires.insert({end->GUID.ToString(), wire.Connection->GUID.ToString()});
  std::function<void(const Json&)> collect = [&](const Json& j) {
    if (j.is_object()) {
      if (j.contains("OutgoingConnections"))
        for (const Json& to : j["OutgoingConnections"])
          wantWires.insert({j["GUID"].get<std::string>(), to.get<std::string>()});
      for (auto& [k, v] : j.items()) collect(v);
    } else if (j.is_array()) {
      for (const Json& v : j) collect(v);
    }
  };
  collect(file);
  EXPECT_EQ(wantWires.size(), 8u);
  EXPECT_EQ(wires, wantWires);

  // The bar: parts and tools the catalogue has; a part the player has none of empties its slot;
  // an id the catalogue lacks, and the empty one, leave the slot as the bar had it.
  QuickAccessSlots* bar = InterfaceManager::Instance->InventoryPopup->QuickAccess.get();
  ASSERT_NE(bar, nullptr);
  const std::vector<std::string> defaults = QuickAccessSlots::DefaultBar();
  ASSERT_EQ(defaults.size(), 10u);
  const std::vector<std::string> slots{"wheel",   "engine", "",           "tool.connector", defaults[4],
                                       "bearing", "block",  "driverseat", "suspansion",     defaults[9]};
  EXPECT_EQ(bar->slots, slots);

  // The clock runs on from the saved time; the player stands where the file puts him.
  DayNightManager* day = DayNightManager::Instance.get();
  ASSERT_NE(day, nullptr);
  EXPECT_GE(day->time, 300.f);
  EXPECT_LT(day->time, 360.f);
  EXPECT_NE(day->rotationSpeed, 0.f);
  const Vector3 player = PlayerController::Instance->transform()->position();
  EXPECT_LT(Vector3::Distance(player, Vector3(2.f, 0.9f, -3.f)), 0.3f)
      << player.x << " " << player.y << " " << player.z;

  // Every part rests where the file puts it: nothing is thrown.
  StepSeconds(1.0);
  for (MultiBlock* part : FindObjectsOfType<MultiBlock>(false)) {
    const auto at = WorldPositionInFile(part->GUID.ToString());
    if (!at) continue;  // the suspension's plate is the leg's own
    EXPECT_LT(Vector3::Distance(part->transform()->position(), *at), 0.15f) << part->indificator();
  }

  // A body the load re-centres on its parts takes them again, and with them the mass of its cells;
  // one that stands where it should keeps the mass of its record.
  std::map<std::string, float> cells;
  for (Root* r : FindObjectsOfType<Root>(false))
    r->_matrix.ForEach([&](const Point&, Block* b) { cells[r->GUID.ToString()] += b ? b->mass : 0.f; });

  // Saved again, the file says what the hand-written one said, member for member.
  LevelSaveService::Instance().saveName = "Hand car again";
  ASSERT_EQ(LevelSaveService::Instance().SaveGame(), LevelSaveService::SaveOutcome::Saved);
  const auto again = Files::ReadText(DataFolder::Path() + "/Hand car again" + WorldFileFormat::kWorldSuffix);
  ASSERT_TRUE(again);
  // The save-slot menu reads the map from the third line, unparsed.
  EXPECT_EQ(again->substr(0, again->find("\n", again->find("MapName"))),
            written.substr(0, written.find("\n", written.find("MapName"))));
  const Json resaved = Json::parse(*again);
  Compare compare;
  std::set<std::string> moved;
  const Json saved = Recentred(resaved, moved);
  EXPECT_TRUE(moved.count("ca11ab1e-0000-4000-8000-000000000101")) << "the car's centre lies above its chassis";
  Json expected = file;
  for (Json& r : expected["DynamicRoots"])
    if (moved.count(r["GUID"])) r["Mass"] = cells[r["GUID"]];
  compare.Run(expected, saved, "");
  for (const std::string& f : compare.faults) ADD_FAILURE() << f;
  EXPECT_EQ(resaved["QuickAccess"], Json(slots));
  EXPECT_GE(resaved["time"].get<float>(), 300.f);
  for (const Json& r : resaved["DynamicRoots"])
    for (const Json& b : r["Bearings"])
      EXPECT_EQ(b["IsNeutral"].get<bool>(), !b["IsControlledByEngine"].get<bool>()) << b["GUID"];
}

}  // namespace
