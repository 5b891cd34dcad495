/*
 * Exercises wires between an engine part and a bearing, from connecting to losing or undoing the
 * link. Both ends are built offline, and the scene's ItemsConnector applies the rule that links
 * them and sets the bearing's control flags. The two ends hold each other as partners and share
 * one line object. Frames matter throughout: line positions, destruction and the hover glow are
 * checked after a step.
 */
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/construction/Bearing.h"
#include "game/construction/Connection.h"
#include "game/logic/ItemsConnector.h"
#include "tests/game/construction/ConstructionFixture.h"
#include "tests/game/construction/Hanging.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using game::Connection;

namespace {

// An input device's index as the wire end resets it.
class IndexedDevice : public engine::Behaviour, public game::IWiredPart {
  TINKER_COMPONENT(IndexedDevice)
 public:
  // Starts at 3 so that a reset to -1 can be told from an index nobody touched.
  int index = 3;
  void OnLastPartnerGone() override { index = -1; }
};

class WireEnds : public construction_testing::ConstructionWorld {
 protected:
  // The scene objects must be built before the connector's Instance is read, since the tests call
  // the rule through that pointer.
  void SetUp() override {
    ConstructionWorld::SetUp();
    game::BuildConstructionSceneObjects();
    rules = game::ItemsConnector::Instance.get();
  }
  // Active is shared by all connections, so it is cleared here; otherwise a test that turned it on
  // would leave lines following their ends in the next one.
  void TearDown() override {
    Connection::Active = false;
    ConstructionWorld::TearDown();
  }
  // An engine part with its wire end at `at`.
  Connection* EngineEnd(const Vector3& at) {
    GameObject* part = GameObject::Create("engine");
    // Kept inactive while its kind, device and wire end are attached, then switched on complete,
    // so the end can take its Type from the part above it.
    part->SetActive(false);
    part->AddComponent<game::MultiBlock>()->ItemType = game::ItemKind::Engine;
    device = part->AddComponent<IndexedDevice>();
    Connection* end = game::AddWireEnd(*part, part, Vector3::zero, Color(0.2f, 0.1f, 0.f, 1));
    part->SetActive(true);
    part->transform()->SetPosition(at);
    return end;
  }
  // Puts a block on a kinematic Root, so it stays still, and a bearing on its top face. Also fills
  // `bearing`, which the tests read for the control flags, so call this before using that field.
  Connection* BearingEnd() {
    game::Root* root = FreeRoot();
    root->rigidbody()->SetIsKinematic(true);
    game::MultiBlock* m = Part("blocks/block", Vector3::zero);
    m->SetRoot(root, true);
    bearing = construction_testing::PlaceBearing(*m->Blocks()[0], Vector3::up);
    return bearing->connection.get();
  }
  game::ItemsConnector* rules = nullptr;
  IndexedDevice* device = nullptr;
  game::Bearing* bearing = nullptr;
};

TEST_F(WireEnds, ConnectingThroughTheRuleFillsBothEndsAndADeadPartnerIsDroppedLater) {
  Connection* motor = EngineEnd(Vector3(3, 0, 0));
  Connection* end = BearingEnd();
  EXPECT_EQ(motor->Type, game::ItemKind::Engine) << "from the part above it";
  EXPECT_EQ(end->Type, game::ItemKind::bearing);
  ASSERT_TRUE(rules->CanConnect(motor, end));
  rules->ConnectSynced(motor, end);
  ASSERT_EQ(motor->OutgoingConnections.size(), 1u);
  ASSERT_EQ(end->IncomingConnections.size(), 1u);
  // One line serves both ends: it is listed as outgoing on the motor and incoming on the bearing.
  // Point 0 belongs to the outgoing end and point 1 to the incoming one.
  engine::LineRenderer* line = motor->OutgoingConnections[0].LineRenderer.get();
  EXPECT_EQ(end->IncomingConnections[0].LineRenderer.get(), line);
  EXPECT_EQ(motor->OtherConnections[0].get(), end);
  EXPECT_EQ(end->OtherConnections[0].get(), motor);
  EXPECT_EQ(line->GetPosition(0), motor->transform()->position());
  EXPECT_EQ(line->GetPosition(1), end->transform()->position());
  EXPECT_TRUE(end->IsBearingAndConnectedToEngine);
  EXPECT_TRUE(bearing->IsControlledByEngine);
  EXPECT_FALSE(bearing->IsNeutral);

  // Lines follow the ends only while the connect tool is held.
  Step();
  // With Active off the line keeps its old start at x = 3 through a frame; once Active is on, the
  // next frame moves it to x = 5.
  motor->transform()->SetPosition(Vector3(5, 0, 0));
  Step();
  EXPECT_EQ(line->GetPosition(0), Vector3(3, 0, 0));
  Connection::Active = true;
  Step();
  EXPECT_EQ(line->GetPosition(0), Vector3(5, 0, 0));

  // The bearing goes; its partner forgets it at the next clean-up and the line goes with it.
  engine::Object::Destroy(bearing->gameObject());
  Step();
  // The motor is not told when its partner dies. This call finds the dead entry, removes the wire
  // from both lists and, with no partner left, resets the device's index.
  motor->CleanConnections();
  EXPECT_TRUE(motor->OtherConnections.empty());
  EXPECT_TRUE(motor->OutgoingConnections.empty());
  EXPECT_EQ(device->index, -1) << "the part's index shows no wire";
  // Destroying the line takes effect with the next frame, hence the step before searching,
  // inactive objects included.
  Step();
  EXPECT_TRUE(engine::FindObjectsOfType<engine::LineRenderer>(true).empty());
}

TEST_F(WireEnds, DisconnectingUndoesTheRuleAndTheGlowFollowsTheHover) {
  Connection* motor = EngineEnd(Vector3(3, 0, 0));
  Connection* end = BearingEnd();
  rules->ConnectSynced(motor, end);
  // Takes the same two ends in the same order as the connect call, and clears the lists and the
  // bearing's engine flag on both sides.
  rules->DisconnectSynced(motor, end);
  EXPECT_TRUE(motor->OtherConnections.empty());
  EXPECT_TRUE(end->IncomingConnections.empty());
  EXPECT_FALSE(end->IsBearingAndConnectedToEngine);
  EXPECT_TRUE(bearing->IsNeutral);
  EXPECT_EQ(device->index, 3) << "a wire undone on purpose is no lost partner";

  const Color base = motor->baseColor();
  EXPECT_EQ(base, Color(0.2f, 0.1f, 0.f, 1));
  // The base red is 0.2, so the hover red is 0.2 * 3 = 0.6.
  EXPECT_FLOAT_EQ(motor->hoverColor.r, 0.6f) << "three times as bright, unclamped";
  motor->Hover(true);
  Step(1, 0.2);  // a long frame reaches the target at once
  EXPECT_EQ(motor->material->GetColor("_EmissionColor"), motor->hoverColor);
  motor->Hover(false);
  // A 0.05 s frame covers half the way back from hover to base: (0.6 + 0.2) / 2 = 0.4 in red.
  Step(1, 0.05);
  const Color half = motor->material->GetColor("_EmissionColor");
  EXPECT_NEAR(half.r, (0.6f + 0.2f) / 2.f, 1e-4f);
}

}  // namespace
