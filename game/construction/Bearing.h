#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/net/RemoteCalls.h"
#include "game/construction/Side.h"

namespace engine {
class NetworkView;
class TextMesh;
}  // namespace engine

namespace game {

class Block;
class Colorful;
class Connection;
class MultiBlock;

// The turning joint part on one face of a block: what the player sees and wires of it (arrow,
// controller number, wire end, colour). The joint itself belongs to the Root that hangs on it.
class Bearing : public engine::Behaviour {
  TINKER_COMPONENT(Bearing)
 public:
  bool debug = false;
  engine::Ref<engine::GameObject> rotationArrowImage;
  engine::Ref<MultiBlock> connectedToMultiBlock;
  engine::Ref<Connection> connection;
  engine::Ref<engine::GameObject> RootObject;
  engine::Ref<Block> ParentBlock;
  game::Side Side = game::Side::Up;
  int lastIndex = 0;
  engine::Ref<engine::TextMesh> indexText;
  engine::Ref<engine::GameObject> RotationIcon;
  bool IsNeutral = true;
  bool IsControlledBySeat = false;
  bool IsControlledByEngine = false;

  engine::NetworkView* networkView();
  Colorful* colorful();
  std::string GUID();
  // False, with nothing changed, for a text that is not a GUID; an empty text draws a new one.
  bool SetGUID(const std::string& text);
  int index() const { return index_; }
  void SetIndex(int value);
  const std::string& indificator() const { return indificator_; }
  void SetIndificator(const std::string& id);

  void SetParent(Block* block);
  void SetSide(game::Side side);
  void SetConnectedToMultiblock(MultiBlock* m);
  virtual void Sync();
  void UpdateRotationIcon();
  void RegenerateGUID();
  void Destroy();
  void DebugLog(const std::string& message) const;

  void RPCSync(int index);
  void RPCSetParent(int blockView, engine::Vector3 localPosition, engine::Quaternion localRotation);
  void RPCSetSide(const std::string& side);
  void RPCSetConnectedToMultiblock(int viewId);
  void RPCSetIndificator(const std::string& id);
  void RPCDestroy();

  void Awake() override;
  void Start() override;

  static const bool rpcRegistered;

 private:
  void ShowIndex();
  engine::Guid guid_;
  engine::Ref<Colorful> colorful_;
  int index_ = 0;
  std::string indificator_;
  engine::Ref<engine::NetworkView> view_;
};

}  // namespace game
