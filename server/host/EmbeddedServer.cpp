/*
 * Keeps the process's single built-in server behind static functions that share one mutex-guarded
 * State. Start either owns a ServerHost or, when fixed ports cannot be opened, records their
 * address and plays on whatever runs there. AddressFor prefers a configured address and falls back
 * to Start.
 */
#include "server/host/EmbeddedServer.h"

#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"

namespace server {

namespace {
// A host implies active; active without a host means another copy's server is in use.
struct State {
  std::mutex mutex;
  std::unique_ptr<ServerHost> host;
  bool active = false;
  engine::ServerAddress address;
};
// Built on first use, which the language makes safe across threads.
State& S() {
  static State s;
  return s;
}
}  // namespace

HostOptions EmbeddedServer::DefaultOptions() {
  HostOptions o;
  o.bind = "127.0.0.1";
  o.port = kDefaultPort;
  o.chatPort = kDefaultChatPort;
  o.maxPeers = 16;
  const std::string words = std::string(TINKER_ASSETS_DIR) + "/ChatWordList.txt";
  if (std::filesystem::exists(words)) o.wordList = words;
  return o;
}

bool EmbeddedServer::Start(const HostOptions& options) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Sharing another copy's server is checked again each time: when that copy has quit, the
  // ports are free and this copy starts its own.
  if (s.active && s.host) return true;
  auto host = std::make_unique<ServerHost>();
  s.address.host = options.bind.empty() || options.bind == "0.0.0.0" ? "127.0.0.1" : options.bind;
  if (host->Start(options)) {
    // Read back from the host, because a requested port of 0 means a free one was picked.
    s.address.port = host->port();
    s.address.chatPort = host->chatPort();
    s.host = std::move(host);
    s.active = true;
    return true;
  }
  // The fixed ports are taken: most likely by another copy of the game, whose server we share.
  if (options.port == 0 || options.chatPort == 0) {
    // With a port of 0 there is no known place to look for another copy.
    engine::Debug::LogError("[Host]: " + host->startError());
    return false;
  }
  s.address.port = options.port;
  s.address.chatPort = options.chatPort;
  s.active = true;
  engine::Debug::Log(engine::Str("[Host]: ports ", options.port, "/", options.chatPort,
                                 " are in use; playing on the server already running there"));
  return true;
}

void EmbeddedServer::Stop() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // A shared server has no host here and keeps running.
  if (s.host) s.host->Stop();
  s.host.reset();
  s.active = false;
  s.address = {};
}

bool EmbeddedServer::running() {
  std::lock_guard lock(S().mutex);
  return S().active;
}

bool EmbeddedServer::owned() {
  std::lock_guard lock(S().mutex);
  return S().host != nullptr;
}

engine::ServerAddress EmbeddedServer::address() {
  std::lock_guard lock(S().mutex);
  return S().address;
}

bool EmbeddedServer::AddressFor(const std::string& configured, engine::ServerAddress& out, const HostOptions& options) {
  if (!configured.empty()) {
    if (engine::RegionSettings::ParseAddress(configured, out)) return true;
    engine::Debug::LogWarning(
        engine::Str("[Host]: server address '", configured, "' is not host:port; using the built-in server"));
  }
  // Start releases the mutex before address() takes it; it is not recursive, so holding it across
  // both would deadlock.
  if (!Start(options)) return false;
  out = address();
  return true;
}

}  // namespace server
