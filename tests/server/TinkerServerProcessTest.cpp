/*
 * Runs the built server binary as a child process and checks it from outside: its exit status, the
 * text it prints and how clients on loopback see it. The tests ask for port 0 and, where they need
 * to connect, parse the real ports from the first line on stdout, so that line must be read before
 * any client starts. Network clients advance only when serviced, so waiting for them goes through
 * a polling loop with a time limit. One helper pipes stdout alone; tests that also look at stderr
 * use ChildProcess. Each test skips itself when the binary does not exist.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/net/NetworkClient.h"
#include "engine/net/chat/ChatClient.h"
#include "tests/support/ChildProcess.h"

using namespace engine;

namespace {

// Starts from the running executable's own path, so the result does not depend on the folder the
// tests are run from.
std::filesystem::path ServerBinary() {
  // The test binary is <build>/tests/net_tests; the server is <build>/apps/tinker-server.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "apps" / "tinker-server";
}

// A running tinker-server with its stdout on a pipe.
struct ServerProcess {
  // Positive only while there is a child still to be reaped. Whoever reaps it sets this back to
  // -1, so the destructor cannot signal a process id that the system may have given to another
  // process.
  pid_t pid = -1;
  FILE* out = nullptr;
  ~ServerProcess() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (out) fclose(out);
  }
  // Returns true once the fork and the pipe have worked, which does not yet mean the program runs:
  // a failed exec shows up later as exit status 127 and an end of file on `out`.
  bool Start(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid = fork();
    if (pid == 0) {
      dup2(fds[1], STDOUT_FILENO);
      close(fds[0]);
      close(fds[1]);
      std::vector<char*> argv;
      std::string bin = ServerBinary().string();
      argv.push_back(bin.data());
      // execv takes pointers to mutable characters while `args` is const, so the strings are
      // copied. The copy must be complete before pointers are taken, since growing the vector
      // could move the strings.
      std::vector<std::string> copy = args;
      for (auto& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(bin.c_str(), argv.data());
      // Reached only when execv fails. _exit skips the exit handlers and stdio buffers the child
      // inherited from the test process, which would otherwise run or be flushed twice.
      _exit(127);
    }
    // The parent must drop its copy of the write end, or fgets on `out` would never see the end of
    // file after the child dies.
    close(fds[1]);
    out = fdopen(fds[0], "r");
    return pid > 0 && out;
  }
  // Exit status after SIGTERM, or -1 when it did not end within the time.
  int Terminate(double seconds = 10.0) {
    kill(pid, SIGTERM);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        // Reaped, so the destructor has nothing left to kill. On a timeout the pid stays set and
        // the destructor ends the child with SIGKILL.
        pid = -1;
        // A server killed by an unhandled SIGTERM gives 128 + 15 = 143, so a result of 0 proves
        // that it caught the signal and exited by itself.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      usleep(10000);
    }
    return -1;
  }
};

// Calls `step` before each check of `done`, because the condition can only change while the
// clients are being serviced. The short sleep leaves processor time for the server process.
bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done, double seconds = 10.0) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    step();
    if (done()) return true;
    usleep(1000);
  }
  return false;
}

}  // namespace

TEST(TinkerServer, TakesTwoClientsOnLoopbackAndExitsCleanlyOnSigterm) {
  if (!std::filesystem::exists(ServerBinary())) GTEST_SKIP() << "tinker-server is not built";
  ServerProcess proc;
  ASSERT_TRUE(proc.Start(
      {"--bind", "127.0.0.1", "--port", "0", "--chat-port", "0", "--lobby-interval", "0.5", "--max-rooms", "4"}));
  char line[256] = {};
  // Blocks until the server has printed its line; null means that it exited without printing one.
  ASSERT_NE(fgets(line, sizeof line, proc.out), nullptr);
  unsigned port = 0, chatPort = 0;
  char bind[64] = {};
  // %63s leaves room for the terminating zero in the 64 bytes of `bind`. A result of 3 means the
  // address and both ports were all read.
  ASSERT_EQ(std::sscanf(line, "tinker-server listening on %63s port %u chat-port %u", bind, &port, &chatPort), 3)
      << line;
  EXPECT_STREQ(bind, "127.0.0.1");

  NetworkClient a, b;
  a.SetNickName("Anna");
  b.SetNickName("Boris");
  ASSERT_TRUE(a.Connect("127.0.0.1", static_cast<uint16_t>(port)));
  ASSERT_TRUE(b.Connect("127.0.0.1", static_cast<uint16_t>(port)));
  // Declared before `chat`, which holds a pointer to it, so it is destroyed after it.
  ChatClientListener quiet;
  ChatClient chat(&quiet);
  chat.SetServer("127.0.0.1", static_cast<uint16_t>(chatPort));
  auto step = [&] {
    a.Service();
    b.Service();
    chat.Service();
  };
  ASSERT_TRUE(PumpUntil(step, [&] { return a.IsConnected() && b.IsConnected(); }));
  // The dedicated server checks chat identities: only Anna's own ticket signs her in.
  chat.Connect("tinker", "1.0", a.UserId(), b.ChatTicket());
  ASSERT_TRUE(PumpUntil(step, [&] { return chat.State() == ChatState::Disconnected; }));
  EXPECT_EQ(chat.DisconnectedCause(), ChatDisconnectCause::InvalidAuthentication);
  chat.Connect("tinker", "1.0", a.UserId(), a.ChatTicket());
  ASSERT_TRUE(PumpUntil(step, [&] { return chat.CanChat(); }));
  RoomOptions options;
  options.maxPlayers = 4;
  ASSERT_TRUE(a.CreateRoom("Shared", options));
  ASSERT_TRUE(PumpUntil(step, [&] { return a.InRoom(); }));
  ASSERT_TRUE(b.JoinRoom("Shared"));
  // Both sides are checked, since b may be in the room before a has processed the news of the
  // second player.
  ASSERT_TRUE(PumpUntil(step, [&] { return b.InRoom() && a.room()->playerCount() == 2; }));

  EXPECT_EQ(proc.Terminate(), 0);
  // Nothing services the clients while Terminate waits, so they learn of the shutdown only in this
  // loop.
  ASSERT_TRUE(PumpUntil(step, [&] { return !a.IsConnected() && !b.IsConnected(); }));
  EXPECT_EQ(a.disconnectCause(), DisconnectCause::DisconnectByServerLogic);
}

TEST(TinkerServer, RoomBudgetOptionsReachTheServer) {
  if (!std::filesystem::exists(ServerBinary())) GTEST_SKIP() << "tinker-server is not built";
  ServerProcess proc;
  ASSERT_TRUE(proc.Start({"--port", "0", "--chat-port", "0", "--room-property-keys", "3"}));
  char line[256] = {};
  ASSERT_NE(fgets(line, sizeof line, proc.out), nullptr);
  unsigned port = 0, chatPort = 0;
  char bind[64] = {};
  ASSERT_EQ(std::sscanf(line, "tinker-server listening on %63s port %u chat-port %u", bind, &port, &chatPort), 3);
  NetworkClient a;
  ASSERT_TRUE(a.Connect("127.0.0.1", static_cast<uint16_t>(port)));
  auto step = [&] { a.Service(); };
  ASSERT_TRUE(PumpUntil(step, [&] { return a.IsConnected(); }));
  RoomError failure = RoomError::None;
  a.onCreateRoomFailed.Subscribe([&](RoomError e, const std::string&) { failure = e; });
  RoomOptions options;
  // Four keys against the limit of 3 given on the command line. Erasing two below leaves a and b,
  // which fit, and the same connection can then create a room.
  for (const char* k : {"a", "b", "c", "d"}) options.customProperties[k] = NetValue(1);
  ASSERT_TRUE(a.CreateRoom("Wide", options));
  ASSERT_TRUE(PumpUntil(step, [&] { return failure != RoomError::None; }));
  EXPECT_EQ(failure, RoomError::OverBudget);
  options.customProperties.erase("d");
  options.customProperties.erase("c");
  ASSERT_TRUE(a.CreateRoom("Narrow", options));
  ASSERT_TRUE(PumpUntil(step, [&] { return a.InRoom(); }));
  EXPECT_EQ(proc.Terminate(), 0);
}

TEST(TinkerServer, RefusesBadArgumentsAndAMissingWordList) {
  if (!std::filesystem::exists(ServerBinary())) GTEST_SKIP() << "tinker-server is not built";
  const std::vector<std::vector<std::string>> bad = {
      {"--port", "70000"},          {"--port"},
      {"--lobby-interval", "soon"}, {"--room-cache-bytes", "-1"},
      {"--frobnicate", "1"},        {"--port", "0", "--chat-port", "0", "--word-list", "/nonexistent/words.txt"}};
  for (const auto& args : bad) {
    ServerProcess proc;
    ASSERT_TRUE(proc.Start(args));
    int status = 0;
    // There is no time limit here, so every argument set in the list must make the server exit on
    // its own.
    ASSERT_EQ(waitpid(proc.pid, &status, 0), proc.pid);
    proc.pid = -1;
    // Tells a deliberate refusal from a crash: a process ended by a signal fails here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0) << args[0];
  }
}

TEST(TinkerServer, BotsModePlaysOnItsOwnServerOverLoopbackAndReports) {
  if (!std::filesystem::exists(ServerBinary())) GTEST_SKIP() << "tinker-server is not built";
  ChildProcess proc;
  ASSERT_TRUE(proc.Start(ServerBinary(), {"--port", "0", "--chat-port", "0", "--bots", "3", "--bot-seconds", "1"}));
  // Wait keeps draining both pipes while the bots play, so the child cannot stall on a full pipe,
  // and the text checked below is complete.
  EXPECT_EQ(proc.Wait(90.0), 0) << proc.out << proc.err;
  EXPECT_NE(proc.out.find("bots: passed"), std::string::npos) << proc.out;
  // Bots wait for their own calls to come back before their objects go.
  EXPECT_EQ(proc.err.find("unknown view"), std::string::npos) << proc.err;
}

TEST(TinkerServer, SigtermDuringBotsEndsTheRunAtOnce) {
  if (!std::filesystem::exists(ServerBinary())) GTEST_SKIP() << "tinker-server is not built";
  ChildProcess proc;
  ASSERT_TRUE(proc.Start(ServerBinary(), {"--port", "0", "--chat-port", "0", "--bots", "2", "--bot-seconds", "600"}));
  ASSERT_TRUE(proc.WaitFor("listening on")) << proc.err;
  usleep(300000);
  proc.Signal(SIGTERM);
  // The run was asked to last 600 seconds, so ending within 15 shows that the signal cut it short.
  // Status 1 rather than 143 shows that the server handled it.
  EXPECT_EQ(proc.Wait(15.0), 1) << proc.out << proc.err;
  EXPECT_NE(proc.out.find("bots: stopped"), std::string::npos) << proc.out;
}

TEST(TinkerServer, MessagesNameTheRealProblem) {
  if (!std::filesystem::exists(ServerBinary())) GTEST_SKIP() << "tinker-server is not built";
  {
    ChildProcess proc;
    ASSERT_TRUE(proc.Start(ServerBinary(), {"--help"}));
    EXPECT_EQ(proc.Wait(), 0);
    EXPECT_NE(proc.out.find("[--bots N [--bot-seconds S]]"), std::string::npos) << proc.out;
  }
  {
    ChildProcess proc;
    ASSERT_TRUE(proc.Start(ServerBinary(), {"--frobnicate"}));
    EXPECT_EQ(proc.Wait(), 2);
    EXPECT_NE(proc.err.find("unknown option --frobnicate"), std::string::npos) << proc.err;
    // The option is unknown and also has no value after it; the message must name the first
    // problem, not the second.
    EXPECT_EQ(proc.err.find("needs a value"), std::string::npos) << proc.err;
  }
  // A port another program holds, and an address that is no address.
  const int taken = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(taken, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // sin_port is still zero, so the system picks a free port, and getsockname then reads back which
  // one. The socket stays open until all cases have run, to keep that port taken.
  ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  socklen_t len = sizeof at;
  getsockname(taken, reinterpret_cast<sockaddr*>(&at), &len);
  const std::string port = std::to_string(ntohs(at.sin_port));
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--bind", "127.0.0.1", "--port", port, "--chat-port", "0"}, "port " + port + " is already in use"},
      {{"--bind", "127.0.0.1", "--port", "0", "--chat-port", port}, "port " + port + " is already in use"},
      {{"--bind", "300.1.2.3", "--port", "0", "--chat-port", "0"}, "is not an address"},
  };
  for (const auto& [args, says] : cases) {
    ChildProcess proc;
    ASSERT_TRUE(proc.Start(ServerBinary(), args));
    EXPECT_EQ(proc.Wait(), 1);
    EXPECT_NE(proc.err.find("cannot listen on"), std::string::npos) << proc.err;
    EXPECT_NE(proc.err.find(says), std::string::npos) << proc.err;
  }
  close(taken);
}

// The content server writes one line a request, as a web server does: method and path, status, bytes.
TEST(TinkerServer, TheContentServerLogsEachRequest) {
  if (!std::filesystem::exists(ServerBinary())) GTEST_SKIP() << "tinker-server is not built";
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tinker-content-log-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  {
    std::FILE* f = std::fopen((folder / "forest.manifest").c_str(), "w");
    std::fputs("0123456789", f);
    std::fclose(f);
  }
  ServerProcess proc;
  ASSERT_TRUE(proc.Start(
      {"--bind", "127.0.0.1", "--port", "0", "--chat-port", "0", "--content", folder.string(), "--content-port", "0"}));
  char line[512] = {};
  ASSERT_NE(fgets(line, sizeof line, proc.out), nullptr);  // the ports
  ASSERT_NE(fgets(line, sizeof line, proc.out), nullptr);
  unsigned contentPort = 0;
  ASSERT_EQ(std::sscanf(line, "tinker-server content on http://127.0.0.1:%u/content/", &contentPort), 1) << line;
  httplib::Client client("127.0.0.1", int(contentPort));
  // The result is true for any HTTP response, including the 404 below; it is false only when the
  // request itself failed.
  ASSERT_TRUE(client.Get("/content/forest.manifest"));
  ASSERT_TRUE(client.Get("/content/missing"));
  ASSERT_TRUE(client.Head("/content/forest.manifest"));
  // The server's threads may log the requests in another order than they were made.
  std::vector<std::string> logged;
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(fgets(line, sizeof line, proc.out), nullptr);
    logged.emplace_back(line);
  }
  // Each entry is matched as a prefix. The newline after 10 keeps a count such as 100 from
  // matching, while the 404 entry stops before its byte count and accepts any. HEAD carries no
  // body, hence 0.
  for (const char* expected : {"tinker-server content: \"GET /content/forest.manifest\" 200 10\n",
                               "tinker-server content: \"GET /content/missing\" 404 ",
                               "tinker-server content: \"HEAD /content/forest.manifest\" 200 0\n"}) {
    const bool found =
        std::any_of(logged.begin(), logged.end(), [&](const std::string& l) { return l.rfind(expected, 0) == 0; });
    EXPECT_TRUE(found) << expected;
  }
  EXPECT_EQ(proc.Terminate(), 0);
  std::filesystem::remove_all(folder);
}
