/*
 * Checks that the keyring store gives up quietly when no session bus can be reached: saving
 * returns at once, nothing can be loaded later and the secret stays out of the log. The fixture
 * points the bus address at a missing socket and puts the environment back afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "game/multiplayer/KeyringSecretStore.h"
#include "tests/support/TestWorld.h"

using game::KeyringSecretStore;

namespace {

// Runs with the session bus out of reach, as on a machine without a desktop session.
class NoSessionBus : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY"}) {
      const char* v = std::getenv(name);
      // An unset variable is kept as nullopt, apart from one set to an empty text, so TearDown
      // knows whether to set or unset it.
      saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      ::unsetenv(name);
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tinker-test-bus", 1);
  }
  void TearDown() override {
    for (auto& [name, value] : saved)
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    TestWorld::TearDown();
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(NoSessionBus, WithoutAKeyringNothingIsRememberedAndNoCallWaits) {
  KeyringSecretStore store({"tinker.room-password"});
  const auto before = std::chrono::steady_clock::now();
  // True here means the save was accepted, not stored: the call has only been queued, and the
  // failure shows after Flush.
  EXPECT_TRUE(store.Save("tinker.room-password", "hunter2"));
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50)) << "the keyring call is queued";
  // Flush comes before the checks because the keyring's answer arrives on another thread.
  store.Flush();
  Step();  // lines logged on the keyring thread arrive at the next frame
  EXPECT_FALSE(store.available());
  EXPECT_FALSE(store.Load("tinker.room-password").has_value());
  EXPECT_TRUE(Logged("[SecretStore]: keyring"));
  EXPECT_FALSE(Logged("hunter2")) << "a secret never reaches the log";
}

}  // namespace
