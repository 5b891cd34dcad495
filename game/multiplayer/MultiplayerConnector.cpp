/*
 * Carries wire connections and disconnections between clients and applies them once the scene can
 * take them. Connect and Disconnect send the two ends' view ids to everyone, the sender included;
 * the RPC handlers turn the ids back into wire ends and queue them. Two routines, one for each
 * queue, wait for the injector and the connector table and then drain their queue once a frame
 * through WireRelayLinks. Apart from that, UpdateLines drops drawn lines whose ends have gone.
 */
#include "game/multiplayer/MultiplayerConnector.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkClient.h"
#include "game/multiplayer/WireRelayLinks.h"

namespace game {

using namespace engine;

namespace {
constexpr const char* kLog = "[MultiplayerConnector]: ";

// Takes null, since the log lines below use it for ends that were not found.
std::string EndName(Component* end) { return end ? end->gameObject()->name() : std::string(); }

// Applies a queue taken whole: a rule that queues again lands in the next frame's batch.
template <class Apply>
void Drain(std::vector<ConnectionPair>& queue, Apply apply) {
  std::vector<ConnectionPair> batch;
  // The swap leaves the queue empty, so a rule that appends to it cannot disturb the loop over the
  // batch.
  batch.swap(queue);
  for (ConnectionPair& pair : batch) {
    Component* first = pair.first.get();
    Component* second = pair.second.get();
    // An end can be destroyed while its pair waits. The surviving end is then cleaned of its
    // connections, and a pair with both ends gone is passed over.
    if (first && second)
      apply(first, second);
    else if (first)
      WireRelayLinks::CleanConnections(first);
    else if (second)
      WireRelayLinks::CleanConnections(second);
  }
}

bool TableReady() { return WireRelayLinks::ItemsConnectorReady(); }
bool InjectorExists() { return WireRelayLinks::InjectorExists(); }
}  // namespace

Ref<MultiplayerConnector> MultiplayerConnector::Instance;

// Both routines start at once but hold their queues until the scene is ready, so pairs may be
// queued before that.
void MultiplayerConnector::Start() {
  view_ = GetComponent<NetworkView>();
  Instance = this;
  StartRoutine(ApplyConnections());
  StartRoutine(ApplyDisconnections());
}

void MultiplayerConnector::OnDestroy() {
  // A newer relay may already have taken the place; only its own registration is cleared.
  if (Instance.get() == this) Instance = nullptr;
}

void MultiplayerConnector::AddConnections(Component* first, Component* second) { order.push_back({first, second}); }

void MultiplayerConnector::AddDisconnection(Component* first, Component* second) { orderd.push_back({first, second}); }

void MultiplayerConnector::AddLine(Component* line, Component* conA, Component* conB) {
  if (line) lines.push_back({line, conA, conB});
}

// Sends nothing unless the relay and both ends have views. The target includes the sender, so the
// local wire is made by the same RPC and queue as the remote ones, not directly here.
void MultiplayerConnector::Send(const char* call, Component* first, Component* second) {
  NetworkView* view = networkView();
  auto* a = first ? first->GetComponent<NetworkView>() : nullptr;
  auto* b = second ? second->GetComponent<NetworkView>() : nullptr;
  if (!view || !a || !b) return;
  view->RPC(call, RpcTarget::AllBuffered, std::vector<int32_t>{a->viewID(), b->viewID()});
}

void MultiplayerConnector::Connect(Component* first, Component* second) { Send("RPCConnect", first, second); }

void MultiplayerConnector::Disconnect(Component* first, Component* second) { Send("RPCDisconnect", first, second); }

NetworkView* MultiplayerConnector::networkView() const {
  // The room's calls may reach the relay before it starts.
  return view_ ? view_.get() : GetComponent<NetworkView>();
}

// Null when the view id is unknown on this client or when its object has no wire end.
Component* MultiplayerConnector::EndOfView(int viewId) const {
  NetworkView* own = networkView();
  NetworkClient* client = own ? own->client() : nullptr;
  NetworkView* view = client ? client->FindView(viewId) : nullptr;
  return view ? WireRelayLinks::FindWireEnd(view->gameObject()) : nullptr;
}

// Returns true only with both ends found. Both results are set to null first, so callers can read
// them after a false as well.
bool MultiplayerConnector::FindEnds(const std::vector<int32_t>& ids, const char* call, Component*& first,
                                    Component*& second) const {
  first = second = nullptr;
  if (ids.size() != 2) {
    Debug::LogWarning(Str(kLog, call, " with ", ids.size(), " ids dropped"));
    return false;
  }
  first = EndOfView(ids[0]);
  second = EndOfView(ids[1]);
  return first && second;
}

void MultiplayerConnector::RPCConnect(std::vector<int32_t> ids, const NetMessageInfo&) {
  Component *first, *second;
  if (!FindEnds(ids, "RPCConnect", first, second)) {
    // A wrong id count was already logged by FindEnds; this line shows which of the two ends was
    // found.
    if (ids.size() == 2) Debug::Log(EndName(first) + " + " + EndName(second));
    return;
  }
  AddConnections(first, second);
}

void MultiplayerConnector::RPCDisconnect(std::vector<int32_t> ids, const NetMessageInfo&) {
  Component *first, *second;
  if (!FindEnds(ids, "RPCDisconnect", first, second)) {
    if (ids.size() == 2) Debug::Log(EndName(first) + " " + EndName(second));
    return;
  }
  // The ends are cleaned at once, and the disconnect rule itself waits in the queue until the
  // table is ready.
  WireRelayLinks::CleanConnections(first);
  WireRelayLinks::CleanConnections(second);
  AddDisconnection(first, second);
}

// The injector is awaited once, but the table is checked on every pass, so the queue is held
// whenever the table is not ready.
Routine MultiplayerConnector::ApplyConnections() {
  while (!InjectorExists()) co_await NextFrame();
  for (;;) {
    if (!TableReady()) {
      co_await NextFrame();
      continue;
    }
    Drain(order, [](Component* a, Component* b) { WireRelayLinks::Connect(a, b); });
    co_await NextFrame();
  }
}

// Works like ApplyConnections on the other queue.
Routine MultiplayerConnector::ApplyDisconnections() {
  while (!InjectorExists()) co_await NextFrame();
  for (;;) {
    if (!TableReady()) {
      co_await NextFrame();
      continue;
    }
    Drain(orderd, [](Component* a, Component* b) { WireRelayLinks::Disconnect(a, b); });
    co_await NextFrame();
  }
}

namespace {
// An object destroyed this frame counts as gone: a part's own destruction asks for the redraw.
bool Gone(const Ref<Component>& c) { return !c || c->IsPendingDestroy() || c->gameObject()->IsPendingDestroy(); }
}  // namespace

void MultiplayerConnector::UpdateLines() {
  if (!Instance) return;
  // Runs from the back, so that erasing an entry does not shift the ones still to be visited.
  for (size_t i = lines.size(); i-- > 0;) {
    WireLine& entry = lines[i];
    if (Gone(entry.line)) {
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (Gone(entry.conA) || Gone(entry.conB)) {
      // The object is fetched before the erase, because entry no longer refers to this line
      // afterwards.
      GameObject* object = entry.line->gameObject();
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      // The entry has left the list by now, so a redraw asked for during the destruction does not
      // find it again.
      Object::Destroy(object);
    }
  }
}

}  // namespace game
