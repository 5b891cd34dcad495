// tinker-server: the room server and the chat server on their own, for players on a network.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/EnetTransport.h"
#include "engine/web/LocalHttpServer.h"
#include "server/host/BotHarness.h"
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
               "  --word-list       chat words to mask, one a line\n"
               "  --content DIR     serve the files of DIR (content bundles, manifests) over HTTP under /content/\n"
               "  --content-port N  port of that web server (default 8090; 0 picks a free one)\n"
               "  --bots N          test mode: N headless bots play on this server over loopback, then it exits\n"
               "  --bot-seconds S   how long the bots play (default 10)\n",
               server::EmbeddedServer::kDefaultPort, server::EmbeddedServer::kDefaultChatPort);
}

bool ParseInt(const char* text, long min, long max, long& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!end || *end || end == text || v < min || v > max) return false;
  out = v;
  return true;
}

// Bots on this very server, over the real transport; exit status 0 when they all agreed.
int RunBots(server::ServerHost& host, const server::HostOptions& options, int count, double seconds) {
  engine::Engine world;
  world.headless = true;
  server::BotOptions bots;
  bots.bots = count;
  bots.seconds = seconds;
  bots.timeLimit = seconds + 60.0;
  bots.settleSeconds = std::min(3.0, std::max(0.5, seconds / 2));
  const std::string address = options.bind == "0.0.0.0" || options.bind.empty() ? "127.0.0.1" : options.bind;
  server::BotHarness harness(
      world, [] { return std::make_unique<engine::EnetTransport>(); }, address, host.port(), bots);
  harness.SetPump([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine::Debug::FlushThreaded();
  });
  harness.SetMemoryProbe([&host] { return host.rooms()->ApproxMemoryBytes(); });
  const server::BotReport report = harness.Run();
  host.Stop();
  engine::Debug::FlushThreaded();
  std::printf("bots: %s\n", report.Summary().c_str());
  std::printf("bots: %s\n", report.ok() ? "passed" : "FAILED");
  return report.ok() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  server::HostOptions options;
  options.port = server::EmbeddedServer::kDefaultPort;
  options.chatPort = server::EmbeddedServer::kDefaultChatPort;
  int bots = 0;
  double botSeconds = 10.0;
  std::string contentDir;
  long contentPort = 8090;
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
    if (arg == "--bind" || arg == "--address") {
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
    } else if (arg == "--bots") {
      ok = ParseInt(value, 1, 64, n);
      bots = static_cast<int>(n);
    } else if (arg == "--bot-seconds") {
      char* end = nullptr;
      botSeconds = std::strtod(value, &end);
      ok = end && !*end && end != value && botSeconds > 0 && botSeconds <= 86400;
    } else if (arg == "--word-list") {
      options.wordList = value;
    } else if (arg == "--content") {
      contentDir = value;
    } else if (arg == "--content-port") {
      ok = ParseInt(value, 0, 65535, contentPort);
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

  engine::LocalHttpServer content;
  if (!contentDir.empty() && !content.ServeContent(contentDir)) {
    std::fprintf(stderr, "tinker-server: %s is no folder\n", contentDir.c_str());
    return 2;
  }
  server::ServerHost host;
  if (!host.Start(options)) {
    engine::Debug::FlushThreaded();
    return 1;
  }
  // Scripts (and the tests) read the ports from this line.
  std::printf("tinker-server listening on %s port %u chat-port %u\n", options.bind.c_str(), host.port(),
              host.chatPort());
  std::fflush(stdout);
  if (!contentDir.empty()) {
    if (!content.Start(options.bind, static_cast<uint16_t>(contentPort))) {
      std::fprintf(stderr, "tinker-server: cannot serve content on port %ld\n", contentPort);
      host.Stop();
      return 1;
    }
    std::printf("tinker-server content on %s/content/\n", content.baseUrl().c_str());
    std::fflush(stdout);
  }
  if (bots > 0) return RunBots(host, options, bots, botSeconds);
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
