// The game program run as a new player would: its exit codes, messages and signals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

class TinkerProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(ChildProcess::App("tinker"))) GTEST_SKIP() << "tinker is not built";
    // The process id and test name keep runs side by side apart; the folder is then cleared in
    // case an earlier run left one with the same name.
    dir = fs::temp_directory_path() / ("tinker-process-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }
  std::vector<std::string> Args(std::vector<std::string> extra) {
    // The data folder goes in front, so a case's own arguments stay last: {"--headless",
    // "--server"} still ends in an option without its value.
    extra.insert(extra.begin(), {"--data", (dir / "data").string()});
    return extra;
  }
  fs::path dir;
};

TEST_F(TinkerProcess, HeadlessStopsCleanlyOnSigintAndSigterm) {
  for (int signal : {SIGINT, SIGTERM}) {
    ChildProcess p;
    ASSERT_TRUE(p.Start(ChildProcess::App("tinker"), Args({"--headless"})));
    // Waits for the program's own message before signalling. Before a handler is in place, either
    // signal would by default kill the process instead of letting it return 0.
    ASSERT_TRUE(p.WaitFor("until stopped")) << p.err;
    p.Signal(signal);
    EXPECT_EQ(p.Wait(20.0), 0) << p.err;
    EXPECT_NE(p.err.find(signal == SIGINT ? "SIGINT received" : "SIGTERM received"), std::string::npos) << p.err;
  }
}

TEST_F(TinkerProcess, RefusesOptionsThatCannotWork) {
  { std::ofstream(dir / "keys.txt") << "# a script\n2 keydown Banana\n"; }
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"--headless", "--screenshot", "x.png"}, "--offscreen"},
      {{"--screenshot", "x.png", "--headless"}, "--offscreen"},
      {{"--frames", "0", "--screenshot", "x.png"}, "--frames 0"},
      {{"--frames", "99999999999999999999999"}, "needs a number of frames"},
      {{"--frames", ""}, "needs a number of frames"},
      {{"--frames", "-3"}, "needs a number of frames"},
      {{"--headless", "--frames", "3", "--server", "host:port"}, "--server needs HOST[:PORT[:CHATPORT]]"},
      {{"--headless", "--server"}, "--server needs a server address"},
      {{"--headless", "--frames", "3", "--script", (dir / "keys.txt").string()}, "line 2: unknown key \"Banana\""},
  };
  for (const auto& c : cases) {
    ChildProcess p;
    // The program runs inside dir, so a relative x.png would land where the check below looks for
    // it.
    ASSERT_TRUE(p.Start(ChildProcess::App("tinker"), Args(c.args), {}, dir.string()));
    // The message reads args[1], so each case needs at least two arguments.
    EXPECT_EQ(p.Wait(), 2) << c.args[0] << " " << c.args[1];
    EXPECT_NE(p.err.find(c.says), std::string::npos) << p.err;
    EXPECT_FALSE(fs::exists(dir / "x.png"));
  }
}

TEST_F(TinkerProcess, WithoutADisplayItSaysHowToGetAPictureAndHowToStop) {
  ChildProcess p;
  ASSERT_TRUE(p.Start(ChildProcess::App("tinker"), Args({}), {"DISPLAY", "WAYLAND_DISPLAY"}, dir.string()));
  ASSERT_TRUE(p.WaitFor("until stopped")) << p.err;
  EXPECT_NE(p.err.find("--offscreen --frames 60 --screenshot"), std::string::npos) << p.err;
  EXPECT_NE(p.err.find("Ctrl+C"), std::string::npos) << p.err;
  p.Signal(SIGINT);
  EXPECT_EQ(p.Wait(20.0), 0) << p.err;
}

TEST_F(TinkerProcess, DataPathThatIsAFileKeepsPreferencesOutOfTheWorkingFolder) {
  { std::ofstream(dir / "not-a-folder") << "x"; }
  ChildProcess p;
  // Args is not used here, as it would pass the usable data folder.
  ASSERT_TRUE(p.Start(ChildProcess::App("tinker"),
                      {"--data", (dir / "not-a-folder").string(), "--headless", "--frames", "3"}, {}, dir.string()));
  EXPECT_EQ(p.Wait(), 0) << p.err;
  EXPECT_FALSE(fs::exists(dir / "preferences.sqlite"));
  // "Success" is the system's text for error number 0, so finding it would mean a failure was
  // reported without its cause.
  EXPECT_EQ(p.err.find(": Success"), std::string::npos) << p.err;
}

}  // namespace
