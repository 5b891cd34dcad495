// The room server on its own: tinker-server [--address A] [--port N]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "server/RoomServer.h"

namespace {
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }
}  // namespace

int main(int argc, char** argv) {
  server::ServerOptions options;
  options.port = 47600;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--address") == 0) {
      options.address = argv[i + 1];
    } else if (std::strcmp(argv[i], "--port") == 0) {
      options.port = static_cast<uint16_t>(std::atoi(argv[i + 1]));
    }
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  server::RoomServer roomServer;
  if (!roomServer.Start(options)) {
    std::fprintf(stderr, "tinker-server: cannot listen on %s:%d\n", options.address.c_str(), options.port);
    return 1;
  }
  std::printf("tinker-server: listening on %s:%d\n", options.address.c_str(), roomServer.port());
  std::fflush(stdout);
  while (!gStop) roomServer.Service(10);
  roomServer.Stop();
  return 0;
}
