#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Math.h"
#include "engine/net/NetCodec.h"

namespace engine {

// Why a connection ended, as the client reports it.
enum class DisconnectCause : uint8_t {
  None = 0,
  ServerTimeout,
  ClientTimeout,
  DisconnectByClientLogic,
  DisconnectByServerLogic,
  Exception,
  ExceptionOnConnect,
  MaxCcuReached,
};
const char* DisconnectCauseName(DisconnectCause cause);

// The *State targets are buffered calls that carry state: the room keeps only the latest one per
// view, call name and argument types (and, for *StateAt, the first argument: the entry addressed).
enum class RpcTarget : uint8_t {
  All = 0,
  Others,
  MasterClient,
  AllBuffered,
  OthersBuffered,
  AllBufferedState,
  OthersBufferedState,
  AllBufferedStateAt,
  OthersBufferedStateAt,
};
constexpr uint8_t kLastRpcTarget = static_cast<uint8_t>(RpcTarget::OthersBufferedStateAt);
inline bool IsBufferedState(RpcTarget t) {
  return t == RpcTarget::AllBufferedState || t == RpcTarget::OthersBufferedState ||
         t == RpcTarget::AllBufferedStateAt || t == RpcTarget::OthersBufferedStateAt;
}
inline bool IsStateKeyedByFirstArgument(RpcTarget t) {
  return t == RpcTarget::AllBufferedStateAt || t == RpcTarget::OthersBufferedStateAt;
}
inline bool IsBuffered(RpcTarget t) {
  return t == RpcTarget::AllBuffered || t == RpcTarget::OthersBuffered || IsBufferedState(t);
}

// The codes of OpFailed: why a create or join failed, or why the server refused another operation.
enum class RoomError : int16_t {
  None = 0,
  NameTaken = 1,
  DoesNotExist = 2,
  Full = 3,
  Closed = 4,
  NoRandomMatch = 5,
  InvalidRequest = 6,
  NotAllowed = 7,
  WrongPassword = 8,
  ServerFull = 9,
  // A buffered call or a property that would take the room past its memory budget, or a call whose
  // arguments are over the size limit.
  OverBudget = 10,
  // Too many wrong passwords: wait before the next attempt.
  TooManyAttempts = 11,
};

// Room and player custom properties; a null value removes the key.
using NetProperties = std::map<std::string, NetValue>;
void WriteProperties(NetWriter& w, const NetProperties& props);
bool ReadProperties(NetReader& r, NetProperties& props);

// The fields of Instantiate, which the server forwards unchanged as Instantiated. The reader checks
// only the layout: what `ids` and `data` hold is the receiver's to check.
struct InstantiateFields {
  std::string path;
  Vector3 position;
  Quaternion rotation;
  NetValue ids, data;
  // The views (a subset of ids) that another player may take over by request. Optional on the wire.
  NetValue openIds = NetValue(std::vector<int32_t>{});
};
void WriteInstantiate(NetWriter& w, const InstantiateFields& f);
bool ReadInstantiate(NetReader& r, InstantiateFields& f);

namespace proto {

constexpr uint16_t kVersion = 1;
// Each network view of a player gets an id actor * kViewsPerActor + n, n in 1..kViewsPerActor-1.
constexpr int kViewsPerActor = 1000;
// How long a kicked player has to leave its room on its own before the server removes it.
constexpr double kKickGraceSeconds = 2.0;
constexpr size_t kMaxNameLength = 64;
// The largest message either side sends: a server keeps every limit of a room below it, and a
// client refuses anything bigger before reassembly.
constexpr size_t kMaxMessageBytes = 4 * 1024 * 1024;
// Actor numbers stay low enough that actor * kViewsPerActor + n fits a view id.
constexpr int kMaxActorNumber = 2147483647 / kViewsPerActor - 1;

// Client to server: [op] then the fields. Server to client: [op][sender i32][server time f64] then
// the fields; the sender is stamped by the server (0 for the server itself).
enum class Op : uint8_t {
  // client -> server
  Hello = 1,          // u16 version, str nickname
  Ping,               // f64 client time
  SetNickname,        // str
  JoinLobby,          //
  LeaveLobby,         //
  CreateRoom,         // str name, u8 max players, bool open, bool visible, props, str[] lobby keys
  JoinRoom,           // str name[, str password]
  JoinRandomRoom,     //
  LeaveRoom,          //
  SetRoomProperties,  // props
  SetRoomFlags,       // bool open, bool visible (master only)
  Instantiate,        // str path, V3, Q, int[] view ids, list data[, int[] ids open to take-over]
  Destroy,            // i32 view id
  Rpc,                // i32 view id, str name, u8 target, values
  Stream,             // u32 sender sequence, u32 count, then per view: i32 id, blob
  RequestOwnership,   // i32 view id
  TransferOwnership,  // i32 view id, i32 actor
  KickPlayer,         // str user id (master only): removed after kKickGraceSeconds unless it left

  // server -> client
  Welcome = 64,         // str user id, i32 max views per room, str chat ticket (only to that peer)
  Pong,                 // f64 client time
  Goodbye,              // u8 cause
  JoinedLobby,          //
  LeftLobby,            //
  RoomList,             // u32 n, per room: str name, u8 players, u8 max, bool open, props; all rooms on
                        // joining the lobby (a long list in parts of at most 64 KB), later only the
                        // changed ones (a removed room has max 0)
  OpFailed,             // u8 op, u16 code (a RoomError), str message
  JoinedRoom,           // bool created, i32 my actor, then the room: str name, u8 max players, bool open,
                        // bool visible, props, str[] lobby keys, i32 master, u32 n, n players
  LeftRoom,             //
  PlayerEntered,        // player: i32 actor, str nickname, str user id
  PlayerLeft,           // i32 actor
  MasterSwitched,       // i32 actor
  NicknameChanged,      // i32 actor, str
  RoomProperties,       // props (changed keys)
  RoomFlags,            // bool open, bool visible
  Instantiated,         // str path, V3, Q, int[] ids, list data[, int[] ids open to take-over]
  Destroyed,            // i32 view id
  RpcCall,              // i32 view id, str name, values
  StreamData,           // u32 room sequence, u32 count, per view: i32 id, blob
  OwnershipChanged,     // i32 view id, i32 new owner, i32 previous owner
  Owners,               // u32 n, per view: i32 id, i32 owner
  InstantiateRejected,  // int[] view ids
  Batch,                // u32 n, then n length-prefixed server messages (a joiner's cache)
  LobbyStats,           // u32 players online, u32 players in rooms, u32 rooms
};

}  // namespace proto
}  // namespace engine
