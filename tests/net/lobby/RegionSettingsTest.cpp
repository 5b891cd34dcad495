/*
 * Checks how region text turns into server addresses: LoadText parses the lines, Resolve looks up
 * a label, and a label with no address of its own falls back to the default line.
 */
#include <gtest/gtest.h>

#include "engine/net/lobby/RegionSettings.h"

using engine::RegionSettings;
using engine::ServerAddress;

TEST(RegionSettings, MapsRegionLabelsToTheirServerAddresses) {
  RegionSettings regions;
  const int bad = regions.LoadText(
      "# label = host:port[:chatPort]\n"
      "EU = eu.example.net:5055:5056\n"
      "us=10.0.0.2:6000\n"
      "asia = nowhere\n"
      "default = 127.0.0.1:7000:7001\n");
  // The asia line has no port and is the one refused; the comment line does not count.
  EXPECT_EQ(bad, 1);
  struct Case {
    const char* region;
    const char* host;
    uint16_t port, chatPort;
  };
  const Case cases[] = {
      {"eu", "eu.example.net", 5055, 5056}, {"EU/*", "eu.example.net", 5055, 5056},
      {"ru", "eu.example.net", 5055, 5056}, {"RU/*", "eu.example.net", 5055, 5056},
      {"US", "10.0.0.2", 6000, 6001},       {"us/*", "10.0.0.2", 6000, 6001},
      {"asia", "127.0.0.1", 7000, 7001},    {"", "127.0.0.1", 7000, 7001},
  };
  for (const auto& c : cases) {
    ServerAddress a;
    ASSERT_TRUE(regions.Resolve(c.region, a)) << c.region;
    EXPECT_EQ(a.host, c.host) << c.region;
    EXPECT_EQ(a.port, c.port) << c.region;
    EXPECT_EQ(a.chatPort, c.chatPort) << c.region;
  }
  EXPECT_TRUE(regions.Has("ru"));
  EXPECT_FALSE(regions.Has("asia"));

  RegionSettings empty;
  ServerAddress a;
  EXPECT_FALSE(empty.Resolve("EU", a));
}

TEST(RegionSettings, RejectsMalformedAddresses) {
  // host:65535 fails although that port fits 16 bits: the chat port defaults to one more, 65536,
  // which does not.
  ServerAddress a;
  for (const char* text :
       {"", "host", ":5055", "host:", "host:0", "host:70000", "host:12x", "host:5055:", "host:65535"})
    EXPECT_FALSE(RegionSettings::ParseAddress(text, a)) << text;
  ASSERT_TRUE(RegionSettings::ParseAddress("localhost:5055", a));
  EXPECT_EQ(a.chatPort, 5056);
}
