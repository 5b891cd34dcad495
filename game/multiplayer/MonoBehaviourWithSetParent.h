#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RemoteCalls.h"

namespace engine {
class NetworkClient;
}

namespace game {

// Parents one networked object under another here and for every other player, late joiners too.
class MonoBehaviourWithSetParent : public engine::Behaviour {
  TINKER_COMPONENT(MonoBehaviourWithSetParent)
 public:
  engine::NetworkView* networkView();

  // Local at once (keeping the world pose), then to the others when all three objects have views.
  void SetParent(engine::Transform* child, engine::Transform* parent);
  void RPCSetParent(int childId, int parentId, const engine::NetMessageInfo& info);
  static inline const bool rpcRegistered =
      engine::RemoteCalls::Register<MonoBehaviourWithSetParent, void(int, int, const engine::NetMessageInfo&)>(
          "RPCSetParent", &MonoBehaviourWithSetParent::RPCSetParent);

  // The room's parenting by view ids: the child under the parent keeping its world pose; a parent
  // that is -1 or unknown detaches the child. Only a child the sender controls is moved.
  static void ParentByViewIds(engine::NetworkClient* client, int childId, int parentId, int sender);

 private:
  engine::Ref<engine::NetworkView> view_;
};

}  // namespace game
