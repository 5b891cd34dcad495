#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/net/RemoteCalls.h"
#include "game/items/ItemKind.h"

namespace engine {
class LineRenderer;
class Material;
class NetworkView;
class Transform;
}  // namespace engine

namespace game {

class Connection;

// One wire as an end sees it: the far end and the wire's line.
struct ConnectionLinerendererCombination {
  engine::Ref<game::Connection> Connection;
  engine::Ref<engine::LineRenderer> LineRenderer;
};

// The input device or mechanism of a wired part, as a wire end needs it: they reset their index
// when the end's last partner is gone.
class IWiredPart {
 public:
  virtual ~IWiredPart() = default;
  // Drops destroyed entries from the parts this device drives; true when any went.
  virtual bool DropDestroyedMechanisms() { return false; }
  // A removal left the end without partners.
  virtual void OnLastPartnerGone() = 0;
};

// The wire end of a part or bearing: its wires' bookkeeping, the glow while the connect tool aims
// at it, and the GUID saves refer to it by. What a wire means belongs to the wire rules.
class Connection : public engine::Behaviour {
  TINKER_COMPONENT(Connection)
 public:
  engine::Guid GUID;
  ItemKind Type = ItemKind::block;
  static inline bool Active = false;
  std::vector<engine::Ref<Connection>> OtherConnections;
  std::vector<ConnectionLinerendererCombination> OutgoingConnections;
  std::vector<ConnectionLinerendererCombination> IncomingConnections;
  engine::Ref<engine::GameObject> MainObject;
  bool IsBearingAndConnectedToEngine = false;
  bool IsBearingAndConnectedToSeat = false;
  engine::Color storedBaseColor = engine::Color(0, 0, 0, 0);
  engine::Color hoverColor;
  engine::Ref<engine::Transform> cachedTransform;
  bool hovered = false;
  std::shared_ptr<engine::Material> material;

  engine::NetworkView* networkView();
  engine::Color baseColor();
  void Hover(bool on) { hovered = on; }
  void Connect(Connection* other, bool sync);
  void Disconnect(Connection* other, bool sync);
  void CleanConnections();
  void LogCount() const;
  void LogGUID() const;

  void RPCConnect(int otherView);
  void RPCDisconnect(int otherView);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static const bool rpcRegistered;

 private:
  void UpdateLineEnds();
  Connection* EndOfView(int viewId);
  // False, with a log line, for a received pair that no wire rule allows.
  bool Wireable(const Connection* other, const char* call) const;
  engine::Ref<engine::NetworkView> view_;
};

}  // namespace game
