/*
 * Keeps a wire end's lists and glow up to date and passes wiring changes between players. A local
 * connect or disconnect goes to the wire rules first and then, in a room, sends the partner's view
 * id to the others. On the receiving side that id is turned back into a wire end, the pair is
 * checked against the rules, and the change goes to the relay, or straight to the rules when there
 * is no relay. Between those calls, Update moves this end's points on its lines while the shared
 * Active flag is set and eases the emission colour, and CleanConnections sweeps out destroyed
 * partners.
 */
#include "game/construction/Connection.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/construction/Bearing.h"
#include "game/construction/ConstructionNet.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/logic/ItemsConnector.h"
#include "game/multiplayer/MultiplayerConnector.h"

namespace game {

namespace {
constexpr const char* kEmission = "_EmissionColor";

// An end already queued for destruction counts as gone, even though its reference still resolves.
bool Gone(const engine::Ref<Connection>& c) { return !c || c->IsPendingDestroy(); }

// Drops the wires whose partner is gone, destroying the line when the partner did not take it.
void DropDeadPartners(std::vector<ConnectionLinerendererCombination>& wires) {
  // Walks from the back, so an erase shifts only entries that were already checked.
  for (size_t i = wires.size(); i-- > 0;) {
    auto& w = wires[i];
    if (!Gone(w.Connection)) continue;
    if (w.LineRenderer) engine::Object::Destroy(w.LineRenderer->gameObject());
    wires.erase(wires.begin() + static_cast<std::ptrdiff_t>(i));
  }
}
}  // namespace

// Both names must match the strings sent by Connect and Disconnect. The second registration runs
// only if the first returned true.
const bool Connection::rpcRegistered =
    engine::RemoteCalls::Register<Connection, void(int)>("RPCConnect", &Connection::RPCConnect) &&
    engine::RemoteCalls::Register<Connection, void(int)>("RPCDisconnect", &Connection::RPCDisconnect);

void Connection::Awake() {
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) material = renderer->material();
  // Needs the material fetched just above, because the base colour is read from its emission
  // before Update starts changing it.
  const engine::Color base = baseColor();
  float h = 0, s = 0, v = 0;
  engine::Color::RGBToHSV(base, h, s, v);
  // Keeps hue and saturation and triples the brightness, so a v of 0.5 becomes 1.5. A black base
  // stays black, since its v is 0.
  hoverColor = engine::Color::HSVToRGB(h, s, v * 3.f, true);
  hoverColor.a = 1.f;
  // An end that already has a GUID keeps it, so references saved under it still match.
  if (GUID.IsEmpty()) GUID = engine::Guid::NewGuid();
  // A bearing on MainObject wins over the enclosing part. With neither, Type keeps the value it
  // had, and Wireable judges the end by that value.
  if (MainObject && MainObject->GetComponent<Bearing>()) {
    Type = ItemKind::bearing;
  } else if (auto* part = gameObject()->GetComponentInParent<MultiBlock>(true)) {
    Type = part->ItemType;
  }
}

void Connection::Start() { cachedTransform = transform(); }

void Connection::OnDestroy() {
  // A wire needs both ends. The partner drops a wire whose far end went, but when both ends go
  // together (a machine deleted whole) nobody would, and the line stayed with its collider.
  for (auto* wires : {&OutgoingConnections, &IncomingConnections})
    for (auto& w : *wires)
      if (w.LineRenderer) engine::Object::Destroy(w.LineRenderer->gameObject());
}

// Searches again on each call while the reference is empty, so a view added later is still found.
engine::NetworkView* Connection::networkView() {
  if (!view_) view_ = GetComponent<engine::NetworkView>();
  return view_.get();
}

engine::Color Connection::baseColor() {
  // Read once and kept: Update overwrites the material's emission, so a later read would return a
  // half-blended colour. All zeros marks a colour not read yet.
  if (storedBaseColor == engine::Color(0, 0, 0, 0) && material) storedBaseColor = material->GetColor(kEmission);
  return storedBaseColor;
}

void Connection::Update() {
  if (Active) UpdateLineEnds();
  if (!material) return;
  const engine::Color target = hovered ? hoverColor : baseColor();
  // A 0.02 s frame gives t = 0.2, a fifth of the remaining gap. Frames of 0.1 s or more reach the
  // target at once instead of overshooting it.
  const float t = std::min(1.f, 10.f * engine::Time::deltaTime());
  material->SetColor(kEmission, engine::Color::Lerp(material->GetColor(kEmission), target, t));
}

void Connection::UpdateLineEnds() {
  // Start fills the cache; until then the transform is fetched directly.
  engine::Transform* at = cachedTransform ? cachedTransform.get() : transform();
  for (auto* wires : {&OutgoingConnections, &IncomingConnections}) {
    // An end writes point 0 of its outgoing lines and point 1 of its incoming ones, so two ends
    // sharing a line do not overwrite each other's point.
    const int point = wires == &OutgoingConnections ? 0 : 1;
    for (size_t i = 0; i < wires->size();) {
      auto& w = (*wires)[i];
      // The index stays put after an erase, because the next wire has moved into this slot.
      if (!w.LineRenderer) {
        wires->erase(wires->begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      w.LineRenderer->SetPosition(point, at->position());
      ++i;
    }
  }
}

void Connection::Connect(Connection* other, bool sync) {
  ItemsConnector* rules = ItemsConnector::Instance.get();
  if (!rules) return void(engine::Debug::LogWarning("[Connection]: no wire rules in this scene"));
  rules->Connect(this, other);
  auto* view = networkView();
  // Runs after the local change, and only when sync is set. A partner without a view is sent as
  // -1, which FindView refuses on the receiving side, so the call is dropped there with a warning.
  if (sync && other && ConstructionNet::InRoom(view))
    view->RPC("RPCConnect", engine::RpcTarget::OthersBuffered, int32_t(ConstructionNet::ViewId(other->gameObject())));
}

void Connection::Disconnect(Connection* other, bool sync) {
  ItemsConnector* rules = ItemsConnector::Instance.get();
  if (!rules) return void(engine::Debug::LogWarning("[Connection]: no wire rules in this scene"));
  rules->Disconnect(this, other);
  auto* view = networkView();
  if (sync && other && ConstructionNet::InRoom(view))
    view->RPC("RPCDisconnect", engine::RpcTarget::OthersBuffered,
              int32_t(ConstructionNet::ViewId(other->gameObject())));
}

Connection* Connection::EndOfView(int viewId) {
  // The search goes through this end's own client. The result is null outside a room, for an
  // unknown id, and for a view whose object has no Connection.
  engine::NetworkView* found = ConstructionNet::FindView(networkView(), viewId);
  return found ? found->GetComponent<Connection>() : nullptr;
}

bool Connection::Wireable(const Connection* other, const char* call) const {
  // Reads other without a null test, so callers must rule out null first, as both receivers do.
  if (ItemsConnector::HasRule(Type, other->Type)) return true;
  engine::Debug::LogWarning(engine::Str("[Connection]: ", call, " between ", ItemKindName(Type), " and ",
                                        ItemKindName(other->Type), " dropped: no wire rule for the pair"));
  return false;
}

void Connection::RPCConnect(int otherView) {
  Connection* other = EndOfView(otherView);
  if (!other)
    return void(engine::Debug::LogWarning(engine::Str("[Connection]: RPCConnect on ", gameObject()->name(),
                                                      " names view ", otherView, ", which is no wire end; dropped")));
  if (!Wireable(other, "RPCConnect")) return;
  // Queued for a later frame and applied without sending: a received wire never goes out again.
  if (MultiplayerConnector* relay = MultiplayerConnector::Instance.get()) return relay->AddConnections(this, other);
  // Without a relay the wire is made immediately, still without sending.
  if (ItemsConnector* rules = ItemsConnector::Instance.get()) rules->Connect(this, other);
}

void Connection::RPCDisconnect(int otherView) {
  Connection* other = EndOfView(otherView);
  if (!other)
    return void(engine::Debug::LogWarning(engine::Str("[Connection]: RPCDisconnect on ", gameObject()->name(),
                                                      " names view ", otherView, ", which is no wire end; dropped")));
  if (!Wireable(other, "RPCDisconnect")) return;
  if (MultiplayerConnector* relay = MultiplayerConnector::Instance.get()) return relay->AddDisconnection(this, other);
  if (ItemsConnector* rules = ItemsConnector::Instance.get()) rules->Disconnect(this, other);
}

void Connection::CleanConnections() {
  // Climbs from this object towards the top and stops at the first one holding a live wired part.
  // Several such components on that one object are all collected.
  std::vector<IWiredPart*> parts;
  for (engine::GameObject* o = gameObject(); o && parts.empty();
       o = o->transform()->parent() ? o->transform()->parent()->gameObject() : nullptr)
    for (auto& c : o->components())
      if (auto* p = dynamic_cast<IWiredPart*>(c.get()); p && !c->IsPendingDestroy()) parts.push_back(p);
  bool removed = false;
  for (size_t i = OtherConnections.size(); i-- > 0;) {
    if (!Gone(OtherConnections[i])) continue;
    OtherConnections.erase(OtherConnections.begin() + static_cast<std::ptrdiff_t>(i));
    removed = true;
  }
  // The call stands left of ||, so each part drops its dead entries even when removed is already
  // true.
  for (IWiredPart* p : parts) removed = p->DropDestroyedMechanisms() || removed;
  // Requires a removal in this very sweep, so an end that was already without partners does not
  // reset its parts again.
  if (removed && OtherConnections.empty())
    for (IWiredPart* p : parts) p->OnLastPartnerGone();
  DropDeadPartners(OutgoingConnections);
  DropDeadPartners(IncomingConnections);
}

void Connection::LogCount() const { engine::Debug::Log(engine::Str(OutgoingConnections.size())); }

void Connection::LogGUID() const { engine::Debug::Log(GUID.ToString()); }

}  // namespace game
