// tinker-server: the room server and the chat server on their own, for players on a network.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// The one thing the signal handler and the main thread share. A handler can interrupt the program
// anywhere, so it only stores into this flag; the wait loop in main and the bot harness poll it
// and do the real stopping. It is never cleared, so an early signal still ends the wait loop at
// its first check.
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

// Ports and size limits are printed from the constants and a default HostOptions, so the text
// follows a change there. The arguments must keep the order of the conversions: two %u for ports,
// then five %zu for limits.
void Usage(FILE* out) {
  const server::HostOptions d;
  std::fprintf(
      out,
      "usage: tinker-server [--bind ADDRESS] [--port N] [--chat-port N] [--max-rooms N]\n"
      "                     [--lobby-interval SECONDS] [--word-list FILE] [--bots N [--bot-seconds S]]\n"
      "                     [--room-cache-bytes N] [--room-cache-entries N] [--room-property-bytes N]\n"
      "                     [--room-property-keys N] [--call-argument-bytes N] [--content DIR [--content-port N]]\n"
      "  --bind            address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)\n"
      "  --port            room server port (default %u; 0 picks a free one)\n"
      "  --chat-port       chat server port (default %u; 0 picks a free one)\n"
      "  --max-rooms       rooms the server holds at once (default 0: no limit)\n"
      "  --lobby-interval  seconds between room list changes sent to a lobby member (default 5)\n"
      "  --word-list       chat words to mask, one a line\n"
      "  --room-cache-bytes     bytes of objects and buffered calls a room keeps for joiners (default %zu)\n"
      "  --room-cache-entries   objects and buffered calls a room keeps (default %zu)\n"
      "  --room-property-bytes  bytes of room properties (default %zu)\n"
      "  --room-property-keys   room property keys (default %zu)\n"
      "  --call-argument-bytes  bytes of arguments in one call (default %zu)\n"
      "                         a change past a room limit is refused to its sender; 0 lifts a limit\n"
      "  --content DIR     serve the files of DIR (content bundles, manifests) over HTTP under /content/\n"
      "  --content-port N  port of that web server (default 8090; 0 picks a free one)\n"
      "  --bots N          test mode: N headless bots play on this server over loopback, then it exits\n"
      "  --bot-seconds S   how long the bots play (default 10)\n",
      server::EmbeddedServer::kDefaultPort, server::EmbeddedServer::kDefaultChatPort, d.maxCacheBytes,
      d.maxCacheEntries, d.maxPropertyBytes, d.maxPropertyKeys, d.maxCallArgumentBytes);
}

// Accepts a whole decimal number from min to max inclusive, and leaves out untouched on failure.
// end == text means no digits, as in an empty string; a non-zero *end means something follows
// them, as in "80x". A number too big for long comes back as LONG_MAX, which lies above the maxima
// used in main.
bool ParseInt(const char* text, long min, long max, long& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!end || *end || end == text || v < min || v > max) return false;
  out = v;
  return true;
}

// Why nothing can listen on `address`:`port` (both servers use UDP), for the start-up error.
std::string ListenProblem(const std::string& address, uint16_t port) {
  addrinfo hints{};
  // Asking for IPv4 alone is what makes the cast of ai_addr to sockaddr_in below valid.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  const std::string host = address.empty() ? "0.0.0.0" : address;
  if (const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found); rc != 0 || !found)
    return engine::Str("\"", host, "\" is not an address this machine can use (", gai_strerror(rc), ")");
  // Copied by value, because freeaddrinfo releases the memory that ai_addr points into.
  sockaddr_in at = *reinterpret_cast<sockaddr_in*>(found->ai_addr);
  freeaddrinfo(found);
  at.sin_port = htons(port);
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return std::strerror(errno);
  // Stays empty when the trial bind succeeds, which tells the caller that this port is not the
  // problem.
  std::string why;
  if (bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0)
    why = errno == EADDRINUSE ? engine::Str("port ", port, " is already in use") : std::string(std::strerror(errno));
  close(fd);
  return why;
}

// Bots on this very server, over the real transport; exit status 0 when they all agreed.
int RunBots(server::ServerHost& host, const server::HostOptions& options, int count, double seconds) {
  engine::Engine world;
  world.headless = true;
  server::BotOptions bots;
  bots.bots = count;
  bots.seconds = seconds;
  // Ten seconds of play get a limit of 70. The settling time is half the playing time, held
  // between 0.5 and 3 seconds: 10 gives 3, 4 gives 2, 0.6 gives 0.5.
  bots.timeLimit = seconds + 60.0;
  bots.settleSeconds = std::min(3.0, std::max(0.5, seconds / 2));
  // An address that stands for every interface names no single host to connect to, so the bots use
  // loopback then. Any other address is used as given, since the server may not listen on
  // loopback.
  const std::string address = options.bind == "0.0.0.0" || options.bind.empty() ? "127.0.0.1" : options.bind;
  // The port comes from the host because options.port may be 0, which lets the system choose.
  server::BotHarness harness(
      world, [] { return std::make_unique<engine::EnetTransport>(); }, address, host.port(), bots);
  harness.SetPump([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine::Debug::FlushThreaded();
  });
  harness.SetMemoryProbe([&host] { return host.rooms()->ApproxMemoryBytes(); });
  harness.SetStopRequest([] { return gStop != 0; });
  const server::BotReport report = harness.Run();
  // Stopping comes before the flush, so that lines logged during shutdown are written too, ahead
  // of the result.
  host.Stop();
  engine::Debug::FlushThreaded();
  if (gStop) {
    std::printf("bots: stopped by a signal before the end\n");
    return 1;
  }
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
    static const char* const kOptions[] = {"--bind",
                                           "--address",
                                           "--port",
                                           "--chat-port",
                                           "--max-rooms",
                                           "--lobby-interval",
                                           "--bots",
                                           "--bot-seconds",
                                           "--word-list",
                                           "--room-cache-bytes",
                                           "--room-cache-entries",
                                           "--room-property-bytes",
                                           "--room-property-keys",
                                           "--call-argument-bytes",
                                           "--content",
                                           "--content-port"};
    // Checked before a value is asked for, so a misspelt last option is reported as unknown and
    // not as lacking a value. A new option needs an entry in this table as well as a branch below.
    if (std::find_if(std::begin(kOptions), std::end(kOptions), [&](const char* o) { return arg == o; }) ==
        std::end(kOptions)) {
      std::fprintf(stderr, "tinker-server: unknown option %s\n", arg.c_str());
      Usage(stderr);
      return 2;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "tinker-server: %s needs a value\n", arg.c_str());
      Usage(stderr);
      return 2;
    }
    // The next argument is the value whatever it looks like, even with leading dashes; ++i keeps
    // the loop from reading it as an option.
    const char* value = argv[++i];
    long n = 0;
    bool ok = true;
    if (arg == "--bind" || arg == "--address") {
      options.bind = value;
    } else if (arg == "--port") {
      ok = ParseInt(value, 0, 65535, n);
      // After a bad number n is still 0 and is stored here, but the check of ok below the chain
      // exits before the options are used.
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
      // The comparisons also refuse special values that strtod accepts: "nan" fails >= 0 and "inf"
      // fails <= 3600.
      ok = end && !*end && end != value && options.lobbyInterval >= 0 && options.lobbyInterval <= 3600;
    } else if (arg == "--bots") {
      ok = ParseInt(value, 1, 64, n);
      bots = static_cast<int>(n);
    } else if (arg == "--bot-seconds") {
      char* end = nullptr;
      botSeconds = std::strtod(value, &end);
      ok = end && !*end && end != value && botSeconds > 0 && botSeconds <= 86400;
    } else if (arg == "--room-cache-bytes" || arg == "--room-cache-entries" || arg == "--room-property-bytes" ||
               arg == "--room-property-keys" || arg == "--call-argument-bytes") {
      // All five take 0 to 2^40; 0 has to pass because it lifts a limit.
      ok = ParseInt(value, 0, 1L << 40, n);
      const size_t v = static_cast<size_t>(n);
      if (arg == "--room-cache-bytes") options.maxCacheBytes = v;
      if (arg == "--room-cache-entries") options.maxCacheEntries = v;
      if (arg == "--room-property-bytes") options.maxPropertyBytes = v;
      if (arg == "--room-property-keys") options.maxPropertyKeys = v;
      if (arg == "--call-argument-bytes") options.maxCallArgumentBytes = v;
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

  // Installed before the servers start, so a signal during start-up is remembered instead of
  // killing the process halfway.
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  // With SIGPIPE ignored, writing to a connection closed by the other side fails with EPIPE
  // instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);

  engine::LocalHttpServer content;
  // A wrong folder ends the run here, before the room and chat servers have started.
  if (!contentDir.empty() && !content.ServeContent(contentDir)) {
    std::fprintf(stderr, "tinker-server: %s is no folder\n", contentDir.c_str());
    return 2;
  }
  // One line a request, as a web server's access log; the path comes from outside, so only its
  // printable characters are written, and not without end.
  content.SetRequestLog([](const std::string& method, const std::string& path, int status, size_t bytes) {
    std::string shown;
    // Spaces and quotes are replaced too, because they delimit the fields of the line: "/content/a
    // b" is logged as "/content/a?b". Bytes from 0x80 up fail the range whether char is signed or
    // not.
    for (char c : path.substr(0, 300)) shown += (c >= 0x21 && c <= 0x7E && c != '"') ? c : '?';
    const std::string line = "tinker-server content: \"" + method.substr(0, 8) + " " + shown + "\" " +
                             std::to_string(status) + " " + std::to_string(bytes) + "\n";
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
  });
  server::ServerHost host;
  if (!host.Start(options)) {
    engine::Debug::FlushThreaded();
    // Looks for the cause by trying the ports one at a time and reports the first that cannot be
    // bound. When each can be bound on its own, the general message after the loop is printed.
    for (const uint16_t port : {options.port, options.chatPort}) {
      if (const std::string why = ListenProblem(options.bind, port); !why.empty()) {
        std::fprintf(stderr, "tinker-server: cannot listen on %s port %u: %s\n", options.bind.c_str(), port,
                     why.c_str());
        return 1;
      }
    }
    std::fprintf(stderr, "tinker-server: cannot start on %s ports %u/%u\n", options.bind.c_str(), options.port,
                 options.chatPort);
    return 1;
  }
  // Scripts (and the tests) read the ports from this line.
  std::printf("tinker-server listening on %s port %u chat-port %u\n", options.bind.c_str(), host.port(),
              host.chatPort());
  // Output to a pipe is buffered in blocks, so without the flush a waiting script would not see
  // the line.
  std::fflush(stdout);
  if (!contentDir.empty()) {
    // The room and chat servers already run by now, so a failure has to stop the host before
    // leaving.
    if (!content.Start(options.bind, static_cast<uint16_t>(contentPort))) {
      std::fprintf(stderr, "tinker-server: cannot serve content on port %ld\n", contentPort);
      host.Stop();
      return 1;
    }
    std::printf("tinker-server content on %s/content/\n", content.baseUrl().c_str());
    std::fflush(stdout);
  }
  // RunBots stops the host itself, so the wait loop and shutdown below are skipped.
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
