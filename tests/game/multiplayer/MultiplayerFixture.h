/*
 * Gives multiplayer tests a room of several clients that all live in one physics world, with the
 * game's templates, a ground and a running server. Frames is the main loop: it moves network
 * messages, sorts new copies onto per-client layers and then steps the world. In turns a view id
 * into a component on the copy held by a chosen client. Preferences go to a folder named after the
 * running test, which TearDown removes.
 */
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetStream.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/content/ConstructionContent.h"
#include "game/content/MultiplayerContent.h"
#include "game/multiplayer/Sync.h"
#include "game/multiplayer/WireRelayLinks.h"
#include "game/player/PlayerBuilder.h"
#include "game/player/PlayerLinks.h"
#include "tests/net/RoomFixture.h"

namespace multiplayer_testing {

// Clients of one room in one world. Each client's copies go on a layer of their own that does not
// collide with the other clients' copies, so a copy never shoves the original it mirrors.
class MultiplayerRoom : public net_testing::RoomFixture {
 protected:
  // Layers 20 to 23 are used, one for each of the first four clients.
  static constexpr int kFirstCopyLayer = 20;

  void SetUp() override {
    RoomFixture::SetUp();
    // Naming the folder after the test keeps tests that run side by side in separate processes off
    // each other's preferences.
    prefsDir = std::filesystem::temp_directory_path() /
               ("tinker-mp-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(prefsDir);
    engine::PlayerPrefs::Open((prefsDir / "preferences.sqlite").string());
    game::PlayerLinks::Reset();
    game::WireRelayLinks::Reset();
    game::RegisterConstructionContent();
    game::RegisterPlayerContent();
    game::RegisterMultiplayerContent();
    // The network layer creates objects through this hook, so a path sent by one client is built
    // from the same template registry on all of them.
    engine::NetworkClient::instantiateTemplate = [](const std::string& path, const engine::Vector3& p,
                                                    const engine::Quaternion& q) {
      return engine::Instantiate(path, p, q);
    };
    // Pairs with a equal to b are left out, so objects of one client still collide with each
    // other.
    for (int a = kFirstCopyLayer; a < kFirstCopyLayer + 4; ++a)
      for (int b = kFirstCopyLayer; b < kFirstCopyLayer + 4; ++b)
        if (a != b) engine::Physics::IgnoreLayerCollision(a, b, true);
    engine::TemplateRegistry::Register("test/syncbox", [](engine::GameObject& root) {
      // Takeover lets a test move ownership to another client.
      root.AddComponent<engine::NetworkView>()->ownershipRule = engine::OwnershipRule::Takeover;
      root.AddComponent<game::Sync>();
    });
    engine::TemplateRegistry::Register("test/syncbody", [](engine::GameObject& root) {
      root.AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3::one);
      root.AddComponent<engine::Rigidbody>();
      root.AddComponent<engine::NetworkView>()->ownershipRule = engine::OwnershipRule::Takeover;
      root.AddComponent<game::Sync>();
    });
    auto* ground = engine::GameObject::Create("ground");
    // The box is 1 high and centred at -0.5, which puts its top at exactly 0, so heights in the
    // tests read as heights above the ground.
    ground->transform()->SetPosition(engine::Vector3(0, -0.5f, 0));
    ground->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(200, 1, 200));
    StartServer();
  }
  void TearDown() override {
    game::PlayerLinks::Reset();
    game::WireRelayLinks::Reset();
    // The room closes before the templates are cleared and the preferences shut. The folder goes
    // last, once its database is closed.
    RoomFixture::TearDown();
    engine::TemplateRegistry::Clear();
    engine::PlayerPrefs::Close();
    std::error_code ec;
    // With an error code given, a folder that cannot be removed does not throw out of TearDown.
    std::filesystem::remove_all(prefsDir, ec);
  }

  // The order matters: copies that arrive in the pump get their layer before the physics step, so
  // they do not spend a step overlapping the original on a shared layer.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Pump(1, frameDelta);
      SeparateCopies();
      Step();
    }
  }
  void SeparateCopies() {
    for (size_t c = 0; c < clients.size() && c < 4; ++c)
      for (engine::NetworkView* v : clients[c]->Views())
        if (v->transform()->parent() == nullptr) SetLayerTree(v->transform(), kFirstCopyLayer + int(c));
  }
  static void SetLayerTree(engine::Transform* t, int layer) {
    // Stopping at an object already on the layer saves the walk each frame. It also leaves alone
    // the layers that game code later gives to children of a sorted root, such as a held item's
    // model.
    if (t->gameObject()->layer() == layer) return;
    t->gameObject()->SetLayer(layer);
    for (int i = 0; i < t->childCount(); ++i) SetLayerTree(t->GetChild(i), layer);
  }
  template <class T>
  static T* In(engine::NetworkClient& c, int viewId) {
    // Null means either that this client has no copy with the id or that the copy lacks the
    // component.
    engine::NetworkView* v = c.FindView(viewId);
    return v ? v->GetComponent<T>() : nullptr;
  }
  // Builds the details of a received call by hand, with a sender of the test's choice and the
  // receiver's own clock.
  static engine::NetMessageInfo Info(engine::NetworkClient& receiver, int sender, engine::NetworkView* view) {
    engine::NetMessageInfo info;
    info.sender = sender;
    info.serverTime = receiver.ServerTime();
    info.view = view;
    return info;
  }

  std::filesystem::path prefsDir;
};

}  // namespace multiplayer_testing
