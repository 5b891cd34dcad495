// The lobby side of the room server: room list, counts and the room properties members may set.
#include "engine/core/Log.h"
#include "engine/net/lobby/LevelSync.h"
#include "server/RoomServer.h"

namespace server {

using engine::NetWriter;
using engine::proto::Op;

std::vector<LobbyEntry> RoomServer::LobbyEntries() const {
  std::vector<LobbyEntry> out;
  out.reserve(rooms_.size());
  for (const auto& [name, room] : rooms_) {
    if (!room.isVisible) continue;
    LobbyEntry e;
    e.name = name;
    e.playerCount = static_cast<int>(room.members.size());
    e.maxPlayers = room.maxPlayers;
    e.isOpen = room.isOpen;
    for (const auto& key : room.lobbyKeys)
      if (auto p = room.properties.find(key); p != room.properties.end()) e.listed[key] = p->second;
    out.push_back(std::move(e));
  }
  return out;
}

LobbyCounts RoomServer::Counts() const {
  LobbyCounts c;
  for (const auto& [id, p] : peers_) {
    if (!p.greeted) continue;
    ++c.playersOnline;
    if (!p.room.empty()) ++c.playersInRooms;
  }
  c.rooms = static_cast<int>(rooms_.size());
  return c;
}

void RoomServer::EnterLobby(Peer& peer) { SendLobbyUpdate(lobby_.Join(peer.id, LobbyEntries(), Counts(), Now())); }

void RoomServer::TickLobby(double now) {
  lobby_.SetInterval(options_.lobbyInterval);
  if (roomListDirty_) {
    roomListDirty_ = false;
    lobby_.MarkChanged();
  }
  if (lobby_.memberCount() == 0) return;
  for (const auto& u : lobby_.Tick(
           now, [this] { return LobbyEntries(); }, [this] { return Counts(); }))
    SendLobbyUpdate(u);
}

void RoomServer::SendLobbyUpdate(const LobbyUpdate& update) {
  // Encoded once for the whole group: every peer in it holds the same list.
  // A long list goes in parts of at most 64 KB (the client merges each part into its list), so no
  // message outgrows what the transport carries.
  std::vector<std::vector<uint8_t>> lists;
  std::vector<uint8_t> stats;
  if (update.full || !update.rooms.empty()) {
    NetWriter body;
    uint32_t inPart = 0;
    auto flush = [&] {
      NetWriter w = Begin(Op::RoomList, 0);
      w.U32(inPart);
      w.Bytes(body.bytes().data(), body.size());
      lists.push_back(w.Take());
      body.Clear();
      inPart = 0;
    };
    for (const auto& e : update.rooms) {
      NetWriter one;
      one.Str(e.name);
      one.U8(static_cast<uint8_t>(e.playerCount));
      one.U8(static_cast<uint8_t>(e.maxPlayers));
      one.Bool(e.isOpen);
      engine::WriteProperties(one, e.listed);
      if (inPart > 0 && body.size() + one.size() > 64 * 1024) flush();
      body.Bytes(one.bytes().data(), one.size());
      ++inPart;
    }
    if (inPart > 0 || lists.empty()) flush();
  }
  if (update.countsChanged) {
    NetWriter w = Begin(Op::LobbyStats, 0);
    w.U32(static_cast<uint32_t>(update.counts.playersOnline));
    w.U32(static_cast<uint32_t>(update.counts.playersInRooms));
    w.U32(static_cast<uint32_t>(update.counts.rooms));
    stats = w.bytes();
  }
  for (const auto id : update.peers) {
    auto it = peers_.find(id);
    if (it == peers_.end()) continue;
    for (const auto& list : lists) SendTo(it->second, list);
    if (!stats.empty()) SendTo(it->second, stats);
  }
}

void RoomServer::FilterRoomProperties(const Peer& peer, const Room& room, engine::NetProperties& props) {
  // The password flag follows the password the server keeps; nobody sets it by hand.
  if (props.erase(kPasswordProperty)) Refuse(peer, "the password flag is not a settable property");
  if (room.master != peer.actor && props.erase(engine::kLevelProperty))
    Refuse(peer, "the room's level is the master's to set");
  // The room's map and whether its game has started are the creator's (the master's) choice: a
  // member rewriting them would send every later joiner to another map or keep them out.
  for (const char* key : {"map", "run"})
    if (room.master != peer.actor && props.erase(key))
      Refuse(peer, engine::Str("\"", key, "\" is the master's to set"));
}

}  // namespace server
