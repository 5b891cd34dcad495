// tinker-server: the room server and the chat server on their own, for players on a network.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "server/host/EmbeddedServer.h"
#include "server/host/ServerHost.h"

namespace {

volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

void Usage(FILE* out) {
  std::fprintf(out,
               "usage: tinker-server [--bind ADDRESS] [--port N] [--chat-port N] [--max-rooms N]\n"
               "                     [--lobby-interval SECONDS] [--word-list FILE]\n"
               "  --bind            address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)\n"
               "  --port            room server port (default %u; 0 picks a free one)\n"
               "  --chat-port       chat server port (default %u; 0 picks a free one)\n"
               "  --max-rooms       rooms the server holds at once (default 0: no limit)\n"
               "  --lobby-interval  seconds between room list changes sent to a lobby member (default 5)\n"
               "  --word-list       chat words to mask, one a line\n",
               server::EmbeddedServer::kDefaultPort, server::EmbeddedServer::kDefaultChatPort);
}

bool ParseInt(const char* text, long min, long max, long& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!end || *end || end == text || v < min || v > max) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  server::HostOptions options;
  options.port = server::EmbeddedServer::kDefaultPort;
  options.chatPort = server::EmbeddedServer::kDefaultChatPort;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "tinker-server: %s needs a value\n", arg.c_str());
      Usage(stderr);
      return 2;
    }
    const char* value = argv[++i];
    long n = 0;
    bool ok = true;
    if (arg == "--bind") {
      options.bind = value;
    } else if (arg == "--port") {
      ok = ParseInt(value, 0, 65535, n);
      options.port = static_cast<uint16_t>(n);
    } else if (arg == "--chat-port") {
      ok = ParseInt(value, 0, 65535, n);
      options.chatPort = static_cast<uint16_t>(n);
    } else if (arg == "--max-rooms") {
      ok = ParseInt(value, 0, 1000000, n);
      options.maxRooms = static_cast<int>(n);
    } else if (arg == "--lobby-interval") {
      char* end = nullptr;
      options.lobbyInterval = std::strtod(value, &end);
      ok = end && !*end && end != value && options.lobbyInterval >= 0 && options.lobbyInterval <= 3600;
    } else if (arg == "--word-list") {
      options.wordList = value;
    } else {
      std::fprintf(stderr, "tinker-server: unknown option %s\n", arg.c_str());
      Usage(stderr);
      return 2;
    }
    if (!ok) {
      std::fprintf(stderr, "tinker-server: bad value for %s: %s\n", arg.c_str(), value);
      return 2;
    }
  }

  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  server::ServerHost host;
  if (!host.Start(options)) {
    engine::Debug::FlushThreaded();
    return 1;
  }
  // Scripts (and the tests) read the ports from this line.
  std::printf("tinker-server listening on %s port %u chat-port %u\n", options.bind.c_str(), host.port(),
              host.chatPort());
  std::fflush(stdout);
  while (!gStop) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The servers log from their threads; this keeps those lines from piling up.
    engine::Debug::FlushThreaded();
  }
  engine::Debug::Log("[Host]: signal received, stopping");
  host.Stop();
  engine::Debug::FlushThreaded();
  return 0;
}
