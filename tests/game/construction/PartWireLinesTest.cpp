// The lines of the wires in "level1": when a wired part goes, by whatever path, its lines go with it
// and the lines of the wires between the parts that stay are kept.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Bearing.h"
#include "game/construction/Connection.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/logic/ItemsConnector.h"
#include "game/multiplayer/MultiplayerConnector.h"
#include "tests/game/shell/GameSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

class PartWireLines : public shell_test::GameSceneTest {
 protected:
  void TearDown() override {
    GameSceneTest::TearDown();
    for (const std::string& path : ConstructionTemplatePaths()) TemplateRegistry::Unregister(path);
  }
  // A part of the game's own template on a still Root of its own.
  MultiBlock* PartOnItsRoot(const char* path, const Vector3& at) {
    Root* root = Root::Create(at, Quaternion::identity);
    root->rigidbody()->SetIsKinematic(true);
    GameObject* object = Instantiate(path, at);
    EXPECT_NE(object, nullptr) << path;
    auto* part = object ? object->GetComponent<MultiBlock>() : nullptr;
    EXPECT_TRUE(part && part->SetRoot(root, false));
    return part;
  }
  static Connection* EndOf(MultiBlock* part) {
    for (Connection* end : part->gameObject()->GetComponentsInChildren<Connection>(true))
      if (!end->GetComponentInParent<Bearing>(true)) return end;
    return nullptr;
  }
  static LineRenderer* LineOf(Connection* from, Connection* to) {
    for (auto& wire : from->OutgoingConnections)
      if (wire.Connection.get() == to) return wire.LineRenderer.get();
    return nullptr;
  }
  // The relay's entries for a line (the relay knows every line the scene draws).
  static int Entries(const Ref<LineRenderer>& line) {
    int n = 0;
    for (const WireLine& entry : MultiplayerConnector::Instance->lines)
      if (entry.line && line && entry.line->gameObject() == line->gameObject()) ++n;
    return n;
  }
};

TEST_F(PartWireLines, APartThatGoesTakesItsLinesAndLeavesTheOthers) {
  SceneManager::LoadScene("level1");
  StepSeconds(2.0);
  ASSERT_TRUE(ItemsConnector::Instance && MultiplayerConnector::Instance) << "the game scene draws wires";
  struct Case {
    const char* name;
    std::function<void(MultiBlock&)> remove;
  };
  const std::vector<Case> cases = {
      // An explosion or a wheel proxy destroys the part's object and nothing else.
      {"its object is destroyed", [](MultiBlock& m) { Object::Destroy(m.gameObject()); }},
      {"its Root is destroyed", [](MultiBlock& m) { Object::Destroy(m.Root()->gameObject()); }},
      {"it is deleted", [](MultiBlock& m) { m.Destroy(); }},
  };
  float x = 10.f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    x += 6.f;
    MultiBlock* seat = PartOnItsRoot("blocks/driverseat", {x, 30.f, 10.f});
    MultiBlock* kept = PartOnItsRoot("blocks/engine", {x + 2.f, 30.f, 10.f});
    MultiBlock* going = PartOnItsRoot("blocks/engine", {x - 2.f, 30.f, 10.f});
    ASSERT_TRUE(seat && kept && going);
    Connection* seatEnd = EndOf(seat);
    ASSERT_TRUE(seatEnd && EndOf(kept) && EndOf(going));
    ItemsConnector::Instance->Connect(seatEnd, EndOf(kept));
    ItemsConnector::Instance->Connect(seatEnd, EndOf(going));
    Ref<LineRenderer> keptLine = LineOf(seatEnd, EndOf(kept));
    Ref<LineRenderer> goingLine = LineOf(seatEnd, EndOf(going));
    ASSERT_TRUE(keptLine && goingLine) << "the seat drives both engines";
    ASSERT_EQ(Entries(keptLine), 1);
    ASSERT_EQ(Entries(goingLine), 1);

    c.remove(*going);
    Step(3);
    EXPECT_FALSE(goingLine) << "the wire's line went with its part";
    EXPECT_EQ(Entries(goingLine), 0);
    ASSERT_TRUE(keptLine) << "the other wire's line stays";
    EXPECT_TRUE(keptLine->gameObject()->activeInHierarchy());
    EXPECT_EQ(Entries(keptLine), 1);
    // The relay redrew at once: it holds no wire whose end is gone (it used to wait for the connect tool).
    for (const WireLine& entry : MultiplayerConnector::Instance->lines)
      EXPECT_TRUE(entry.line && entry.conA && entry.conB) << "a dead wire is still listed";
  }
}

}  // namespace
