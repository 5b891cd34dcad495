/*
 * Runs a room server and a chat server as one unit, with chat access decided by what the room
 * server knows. The room server gets its thread from StartThread, while the chat server is
 * serviced by a loop here under chatMutex_, which the two counters also take. Stop ends that loop
 * before it stops either server.
 */
#include "server/host/ServerHost.h"

#include "engine/core/Log.h"
#include "engine/net/EnetTransport.h"

namespace server {

using engine::Debug;
using engine::Str;

// The lambdas hold rooms by reference, so it must outlive every use of the check.
ChatIdentityCheck RoomIdentityCheck(const RoomServer& rooms) {
  ChatIdentityCheck check;
  check.verify = [&rooms](const std::string& userId, const std::string& ticket) {
    return rooms.VerifyChatTicket(userId, ticket);
  };
  // The user test comes first, so a channel named after another known user is refused before room
  // membership is asked. A channel that is neither such an id nor known to IsRoomMember is open.
  check.channelAccess = [&rooms](const std::string& channel, const std::string& userId) {
    // Another player's id: its private channel (the chat server lets its owner through first).
    if (channel != userId && rooms.HasUser(channel)) return ChannelAccess::Refused;
    if (auto member = rooms.IsRoomMember(channel, userId))
      return *member ? ChannelAccess::Allowed : ChannelAccess::Refused;
    return ChannelAccess::Open;
  };
  return check;
}

ServerHost::ServerHost(TransportFactory factory) : factory_(std::move(factory)) {
  if (!factory_) factory_ = [] { return std::make_unique<engine::EnetTransport>(); };
}

ServerHost::~ServerHost() { Stop(); }

bool ServerHost::Start(const HostOptions& options) {
  if (running_) return false;
  startError_.clear();
  ChatServerSettings chat;
  chat.applicationId = options.chatApplicationId;
  chat.maxConnections = options.maxPeers;
  // Read before any transport is made, so a failure leaves nothing to undo.
  if (!options.wordList.empty() && !chat.words.LoadFile(options.wordList)) {
    Debug::LogError(Str("[Host]: cannot read the word list ", options.wordList));
    return false;
  }

  ServerOptions room;
  room.address = options.bind;
  room.port = options.port;
  room.maxPeers = options.maxPeers;
  room.maxRooms = options.maxRooms;
  room.lobbyInterval = options.lobbyInterval;
  room.maxCacheBytes = options.maxCacheBytes;
  room.maxCacheEntries = options.maxCacheEntries;
  room.maxPropertyBytes = options.maxPropertyBytes;
  room.maxPropertyKeys = options.maxPropertyKeys;
  room.maxCallArgumentBytes = options.maxCallArgumentBytes;
  // The factory is called twice, since each server owns its transport.
  rooms_ = std::make_unique<RoomServer>(factory_());
  chat_ = std::make_unique<ChatServer>(factory_(), std::move(chat));
  chat_->SetIdentityCheck(RoomIdentityCheck(*rooms_));
  // If chat fails, the room thread is not started, so the error is looked for in chat first.
  if (!chat_->Start(options.bind, options.chatPort) || !rooms_->StartThread(room)) {
    startError_ = !chat_->startError().empty() ? chat_->startError()
                  : !rooms_->startError().empty()
                      ? rooms_->startError()
                      : Str("cannot start on ", options.bind, " ports ", options.port, "/", options.chatPort);
    rooms_->Stop();
    chat_->Stop();
    rooms_.reset();
    chat_.reset();
    return false;
  }
  port_ = rooms_->port();
  chatPort_ = chat_->port();
  // Set before the thread exists, or its loop could see false and end at once.
  threadsRun_ = true;
  chatThread_ = std::thread([this] {
    while (threadsRun_) {
      std::unique_lock lock(chatMutex_);
      chat_->Service(0);
      // Released before sleeping so that the counters can get the lock.
      lock.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  running_ = true;
  Debug::Log(Str("[Host]: rooms on ", options.bind, ":", port_, ", chat on ", options.bind, ":", chatPort_));
  return true;
}

// The guard makes a second call harmless, as when the destructor follows an explicit Stop. Both
// servers stay allocated until the next Start.
void ServerHost::Stop() {
  if (!running_) return;
  running_ = false;
  threadsRun_ = false;
  if (chatThread_.joinable()) chatThread_.join();
  rooms_->Stop();
  chat_->Stop();
  Debug::Log("[Host]: stopped");
}

size_t ServerHost::chatConnections() const {
  std::lock_guard lock(chatMutex_);
  // Null before the first Start and after a failed one.
  return chat_ ? chat_->connectionCount() : 0;
}

size_t ServerHost::chatChannels() const {
  std::lock_guard lock(chatMutex_);
  return chat_ ? chat_->channelCount() : 0;
}

}  // namespace server
