#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RemoteCalls.h"
#include "game/construction/Side.h"
#include "game/items/ItemKind.h"

namespace engine {
class AudioClip;
class AudioSource;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace game {

class Block;
class BlockBrick;
class Colorful;
class Root;

// One placed part: a rigid piece of one or more blocks, registered cell by cell in its Root's grid.
// Its view is also the channel of its blocks.
class MultiBlock : public engine::Behaviour, public engine::NetworkObserved {
  TINKER_COMPONENT(MultiBlock)
 public:
  engine::Guid GUID;
  std::shared_ptr<engine::AudioClip> PlaceSound;
  std::shared_ptr<engine::AudioClip> DeleteSound;
  std::string deleteEffect;  // template path of the delete effect
  ItemKind ItemType = ItemKind::block;
  bool IsGrounded = false;

  engine::NetworkView* networkView();
  const std::vector<engine::Ref<Block>>& Blocks();
  game::Root* Root() const { return root_.get(); }
  Colorful* colorful();
  engine::AudioSource* audioSource();
  const std::string& indificator() const { return indificator_; }
  void SetIndificator(std::string id) { indificator_ = std::move(id); }

  void SetParent(game::Root* root);
  // False, with nothing changed, when one of the part's cells is taken in that Root.
  bool SetRoot(game::Root* root, bool send);
  Block* GetNearestBlock(const engine::Vector3& worldPosition);
  Block* GetNearestBlock();
  // Deletes the part for everyone: debris, joints and bearings, then the object.
  void Destroy();
  void DeleteJoint(Block* block, Side side);
  void SpawnParticles(bool send);
  void RegenerateGUID();
  BlockBrick* CreateBrick(engine::MeshRenderer* renderer, engine::MeshFilter* filter, const engine::Vector3& position,
                          const engine::Quaternion& rotation, const engine::Vector3& scale);

  void RPCSetParent(int childViewId, int parentViewId);
  void RPCSetRoot(int rootViewId, engine::Vector3 localPosition);
  void RPCPlaySound(const std::string& sound);
  void RPCSpawnParticles();
  void RPCSyncBlock(const std::vector<int32_t>& multipliers);
  void RPCToggleMultiplier(const std::string& side);
  void RPCAddJoint(int jointViewId);
  void RPCSetBearing(int bearingViewId, const std::string& side);
  void RPCDestroy();
  void OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo& info) override;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  static const bool rpcRegistered;

 private:
  Block* FirstBlock();
  engine::Ref<game::Root> root_;
  std::vector<engine::Ref<Block>> blocks_;
  bool blocksCollected_ = false;
  engine::Ref<Colorful> colorful_;
  engine::Ref<engine::AudioSource> audioSource_;
  std::string indificator_;
  engine::Ref<engine::NetworkView> view_;
};

}  // namespace game
