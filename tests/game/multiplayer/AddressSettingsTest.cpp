/*
 * Checks how server, clock and content addresses are read from text and JSON and then put into
 * effect. Parsing is tested on its own first, with good and bad input side by side. The last test
 * runs the whole path: a file in a temporary data folder is loaded, applied, and read back through
 * the session, service and bundle settings. Those settings are static, so that test clears them at
 * its end.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/DataFolder.h"
#include "engine/platform/ServiceSettings.h"
#include "game/multiplayer/AddressSettings.h"
#include "game/multiplayer/OnlineSession.h"
#include "game/world/AssetBundlesManager.h"
#include "server/host/EmbeddedServer.h"
#include "tests/engine/platform/TempFolder.h"

using namespace engine;
using game::AddressSettings;

namespace {

// One port given means the chat takes the next one: 6000 gives 6001. A second port replaces that
// rule, and with no port the pair is 41050 and 41051. This is why 65535 is refused although it is
// a valid port by itself: the chat would need 65536, which does not fit in 16 bits.
TEST(AddressSettings, AServerIsAHostWithOptionalPorts) {
  const struct {
    const char* text;
    bool ok;
    const char* host;
    uint16_t port, chatPort;
  } cases[] = {
      {"play.example.net", true, "play.example.net", 41050, 41051},
      {"192.168.1.20:6000", true, "192.168.1.20", 6000, 6001},
      {"192.168.1.20:6000:7000", true, "192.168.1.20", 6000, 7000},
      {"", false, "", 0, 0},
      {":6000", false, "", 0, 0},
      {"host:", false, "", 0, 0},
      {"host:70000", false, "", 0, 0},
      {"host:65535", false, "", 0, 0},  // no port left for the chat
      {"host:12:x", false, "", 0, 0},
      {"http://host:6000", false, "", 0, 0},
      {"two words", false, "", 0, 0},
  };
  for (const auto& c : cases) {
    ServerAddress a;
    EXPECT_EQ(AddressSettings::ParseServer(c.text, a), c.ok) << c.text;
    // Rows that must fail check only the returned flag; what is left in the address after a
    // failure is not tested.
    if (!c.ok) continue;
    EXPECT_EQ(a.host, c.host) << c.text;
    EXPECT_EQ(a.port, c.port) << c.text;
    EXPECT_EQ(a.chatPort, c.chatPort) << c.text;
  }
}

// The bundle path is added only when the address has no path of its own. A lone trailing slash
// counts as no path and is not doubled, while an address that already names a folder comes back as
// it was.
TEST(AddressSettings, AContentServerAloneGetsTheBundlesPath) {
  EXPECT_EQ(AddressSettings::ContentUrl("http://10.0.0.5:8090"), "http://10.0.0.5:8090/content/forest");
  EXPECT_EQ(AddressSettings::ContentUrl("http://10.0.0.5:8090/"), "http://10.0.0.5:8090/content/forest");
  EXPECT_EQ(AddressSettings::ContentUrl("https://cdn.example.net/tinker/forest"),
            "https://cdn.example.net/tinker/forest");
}

TEST(AddressSettings, TheFileNamesOnlyAddressesItCanUse) {
  AddressSettings s;
  std::string error;
  ASSERT_TRUE(AddressSettings::Parse(
      R"({"server": "10.0.0.5", "time_server": "http://10.0.0.5:8091/", "content": "http://10.0.0.5:8090"})", s,
      &error))
      << error;
  EXPECT_EQ(s.server, "10.0.0.5");
  EXPECT_EQ(s.timeServer, "http://10.0.0.5:8091/");
  // A key absent from the file leaves its field empty and is not an error.
  EXPECT_TRUE(s.checkPage.empty());
  const struct {
    const char* json;
    const char* says;
  } bad[] = {
      {R"({"server": 5})", "\"server\" is not a text"},
      {R"({"server": "host:port"})", "\"server\" is not host"},
      {R"({"time_server": "ftp://clock"})", "\"time_server\" is not an http"},
      {R"({"content": "file:///etc"})", "\"content\" is not an http"},
      {R"([1, 2])", "not a JSON object"},
      {R"({"server": )", ""},
  };
  // Each bad text is parsed into settings that already hold a server, which shows that a failed
  // parse leaves the caller's value as it was. The message is matched by a fragment naming the key
  // at fault, so its full wording may change.
  for (const auto& b : bad) {
    AddressSettings kept;
    kept.server = "unchanged";
    EXPECT_FALSE(AddressSettings::Parse(b.json, kept, &error)) << b.json;
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
    EXPECT_EQ(kept.server, "unchanged");
  }
}

// The data folder's file and the --server option come before the built-in addresses: the room
// client goes to the named server, not to the region table's nor to the one inside the game.
TEST(AddressSettings, TheDataFoldersFileReplacesTheBuiltInAddresses) {
  testing_support::TempFolder data;
  DataFolder::Set(data.path());
  {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Load opens the file.
    std::ofstream(data.path() + "/" + AddressSettings::kFileName)
        << R"({"server": "friend.example.net:6000", "time_server": "http://friend.example.net:8091/",)"
        << R"( "check_page": "http://friend.example.net:8091/ping", "content": "http://friend.example.net:8090"})";
  }
  const AddressSettings loaded = AddressSettings::Load();
  loaded.Apply();
  ServerAddress to;
  // A region is asked for, yet the configured server is what comes back. The chat port 6001
  // follows from 6000, as the file names only one port.
  EXPECT_TRUE(game::OnlineSession::Resolve("eu", to));
  EXPECT_EQ(to.host, "friend.example.net");
  EXPECT_EQ(to.port, 6000);
  EXPECT_EQ(to.chatPort, 6001);
  // Resolving to a named server must not start the one inside the game.
  EXPECT_FALSE(server::EmbeddedServer::running());
  EXPECT_EQ(ServiceSettings::timeServer(), "http://friend.example.net:8091/");
  EXPECT_EQ(ServiceSettings::checkPage(), "http://friend.example.net:8091/ping");
  // The file gives only host and port for the content, so the bundle path has been added by the
  // time it is applied.
  EXPECT_EQ(game::AssetBundlesManager::configuredUrl, "http://friend.example.net:8090/content/forest");

  // The command line's server wins over the file's.
  AddressSettings withOption = loaded;
  // Starting from a copy of the loaded settings changes the server alone and keeps the other
  // addresses from the file.
  withOption.server = "127.0.0.1:5000:5001";
  withOption.Apply();
  EXPECT_TRUE(game::OnlineSession::Resolve("", to));
  EXPECT_EQ(to.host, "127.0.0.1");
  EXPECT_EQ(to.port, 5000);

  // A broken file is reported and changes nothing.
  { std::ofstream(data.path() + "/" + AddressSettings::kFileName) << R"({"server": "no such:"})"; }
  const AddressSettings broken = AddressSettings::Load();
  // The server text has a colon with no port after it, so the parse fails and Load returns empty
  // fields instead of the earlier file's values.
  EXPECT_TRUE(broken.server.empty() && broken.timeServer.empty() && broken.content.empty());

  game::OnlineSession::configuredServer.clear();
  game::AssetBundlesManager::configuredUrl.clear();
  ServiceSettings::Reset();
  DataFolder::Set("");
}

}  // namespace
