/*
 * Checks the chat server and its word filter, mostly by driving clients against a server held in a
 * ChatRig. Each Member couples a client with a record of the events it received; a test sends
 * something, waits with Until for the matching event, then reads the record. Where the point is
 * that nothing arrives there is no event to wait for, so Settle gives stray traffic time to show
 * up. The WordFilter tests call Mask directly, and the Enet test services server and clients by
 * hand over loopback sockets.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/net/EnetTransport.h"
#include "engine/net/NetCodec.h"
#include "engine/net/chat/ChatProtocol.h"
#include "tests/net/chat/ChatTestSupport.h"

using namespace engine;
using chattest::ChatRig;
using chattest::Member;

namespace {

// Eight seats, with the subscriber list published to members. The private channels below use {1,
// false} instead: a single seat and no list.
const ChannelCreationOptions kRoomOptions{8, true};

// For tests that publish in a burst. With an ordinary limit part of the burst could be dropped and
// the counts would be wrong.
server::ChatServerSettings Unthrottled() {
  server::ChatServerSettings s;
  s.messagesPerSecond = 100000;
  return s;
}

// Looks through the whole record, not just its end, so an earlier refusal does not hide a later
// success. A refusal is recorded as the channel name with false.
bool Subscribed(const Member& m, const std::string& channel, bool result) {
  for (const auto& [name, ok] : m.events.subscribed)
    if (name == channel && ok == result) return true;
  return false;
}

}  // namespace

TEST(ChatService, LateSubscriberGetsTheLastTwentyFiveMessagesInOrder) {
  ChatRig rig(Unthrottled());
  Member& a = rig.Add("Anna");
  a.client->Subscribe({"Room1"}, 25, kRoomOptions);
  ASSERT_TRUE(rig.Until([&] { return Subscribed(a, "Room1", true); }));
  for (int i = 0; i < 30; ++i) a.client->PublishMessage("Room1", Str("line ", i));
  // All thirty must be back before Boris subscribes, or the history he gets could end early.
  ASSERT_TRUE(rig.Until([&] { return a.events.TextsOn("Room1").size() == 30; }));

  Member& b = rig.Add("Boris");
  b.client->Subscribe({"Room1"}, 25, kRoomOptions);
  ASSERT_TRUE(rig.Until([&] { return b.events.TextsOn("Room1").size() == 25; }));
  const auto texts = b.events.TextsOn("Room1");
  for (int i = 0; i < 25; ++i) EXPECT_EQ(texts[static_cast<size_t>(i)], Str("line ", i + 5));
  EXPECT_EQ(b.events.messages.front().sender, "Anna");

  // A subscriber that asks for no history gets none.
  Member& c = rig.Add("Cleo");
  c.client->Subscribe({"Room1"}, 0, kRoomOptions);
  ASSERT_TRUE(rig.Until([&] { return Subscribed(c, "Room1", true); }));
  // Even after the subscription is confirmed history might still be on its way, so wait before
  // claiming there is none.
  rig.Settle();
  EXPECT_TRUE(c.events.messages.empty());
}

TEST(ChatService, NinthSubscriberIsRefusedUntilASeatFrees) {
  ChatRig rig;
  std::vector<Member*> members;
  for (int i = 0; i < 9; ++i) members.push_back(&rig.Add(Str("P", i)));
  for (int i = 0; i < 8; ++i) {
    members[static_cast<size_t>(i)]->client->Subscribe({"Arena"}, 25, kRoomOptions);
    // Waiting for each confirmation fills the seats one by one, so the ninth request certainly
    // meets a full channel.
    ASSERT_TRUE(rig.Until([&] { return Subscribed(*members[static_cast<size_t>(i)], "Arena", true); }));
  }
  Member& ninth = *members[8];
  ninth.client->Subscribe({"Arena"}, 25, kRoomOptions);
  // Waits for any answer, so that a wrongly granted seat fails the next check instead of running
  // into the time limit.
  ASSERT_TRUE(rig.Until([&] { return !ninth.events.subscribed.empty(); }));
  EXPECT_EQ(ninth.events.subscribed.back(), std::make_pair(std::string("Arena"), false));
  // A refused client has no place in the channel, so what it publishes there must reach none of
  // the eight.
  ninth.client->PublishMessage("Arena", "let me in");
  rig.Settle();
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(members[static_cast<size_t>(i)]->events.messages.empty());

  members[0]->client->Unsubscribe({"Arena"});
  // The seat counts as free only once the server has confirmed it; asking earlier could be refused
  // again.
  ASSERT_TRUE(rig.Until([&] { return !members[0]->events.unsubscribed.empty(); }));
  ninth.client->Subscribe({"Arena"}, 25, kRoomOptions);
  ASSERT_TRUE(rig.Until([&] { return Subscribed(ninth, "Arena", true); }));
  const ChatChannel* channel = nullptr;
  ASSERT_TRUE(ninth.client->TryGetChannel("Arena", channel));
  // Seven who stayed plus the newcomer make eight.
  EXPECT_EQ(channel->Subscribers.size(), 8u);  // the list is published to the newcomer
}

TEST(ChatService, ListedWordsAreMaskedForEveryoneIncludingTheSender) {
  // The process id and the random seed go into the name, so test runs side by side do not share a
  // directory.
  const auto dir = std::filesystem::temp_directory_path() /
                   Str("tinker-chat-", ::getpid(), "-", ::testing::UnitTest::GetInstance()->random_seed());
  std::filesystem::create_directories(dir);
  const auto file = dir / "words.txt";
  // Covers what the loader has to cope with: a comment line, an empty line, spaces around a word
  // and a word outside ASCII. The temporary stream closes at the end of the statement, so the text
  // is on disk before LoadFile reads it.
  std::ofstream(file) << "# moderated words\n\nbadword\n  Grr \nщука\n";
  server::ChatServerSettings settings;
  ASSERT_TRUE(settings.words.LoadFile(file.string()));
  std::filesystem::remove_all(dir);

  ChatRig rig(std::move(settings));
  Member& a = rig.Add("Anna");
  Member& b = rig.Add("Boris");
  for (Member* m : {&a, &b}) m->client->Subscribe({"Room1"}, 25, kRoomOptions);
  ASSERT_TRUE(rig.Until([&] { return Subscribed(a, "Room1", true) && Subscribed(b, "Room1", true); }));
  a.client->PublishMessage("Room1", "you BADWORDy grr, щука!");
  ASSERT_TRUE(rig.Until([&] { return !a.events.messages.empty() && !b.events.messages.empty(); }));
  // One star per character, not per byte: the Cyrillic word takes eight bytes in UTF-8 but gives
  // four stars. The match may end inside a longer word, so the "y" after "BADWORD" stays.
  EXPECT_EQ(a.events.messages[0].text, "you *******y ***, ****!");
  EXPECT_EQ(b.events.messages[0].text, "you *******y ***, ****!");
  EXPECT_EQ(b.events.messages[0].sender, "Anna");

  // The private channel used for names returns the text as the server changed it, and the
  // private messages are masked the same way.
  a.client->Subscribe({"user-anna"}, 0, {1, false});
  ASSERT_TRUE(rig.Until([&] { return Subscribed(a, "user-anna", true); }));
  a.client->PublishMessage("user-anna", "Badword99");
  ASSERT_TRUE(rig.Until([&] { return a.events.TextsOn("user-anna").size() == 1; }));
  // Seven letters are masked and the digits stay.
  EXPECT_EQ(a.events.TextsOn("user-anna")[0], "*******99");
  a.client->SendPrivateMessage("Boris", "grr");
  ASSERT_TRUE(rig.Until([&] { return !b.events.privates.empty(); }));
  EXPECT_EQ(b.events.privates[0].text, "***");
}

TEST(WordFilter, MasksCaseInsensitivelyAndPrefersTheLongerWord) {
  server::WordFilter f;
  f.SetWords({"ab", "abc", "XY"});
  // At "ABC" both "ab" and "abc" match. Taking the shorter one would leave the "C" visible.
  EXPECT_EQ(f.Mask("zABCz xy ab"), "z***z ** **");
  EXPECT_EQ(f.Mask("nothing here"), "nothing here");
  EXPECT_EQ(f.Mask(""), "");
  // A failed load returns false and leaves the current list alone, so the three words are still
  // there.
  EXPECT_FALSE(f.LoadFile("/nonexistent/words.txt"));
  EXPECT_EQ(f.words().size(), 3u);
}

TEST(WordFilter, SpacedOutInvisiblyBrokenOrCapitalisedWordsAreMaskedToo) {
  server::WordFilter f;
  // "Déjà" has a capital and accents itself, so listed words have to be folded in the same way as
  // the text.
  f.SetWords({"idiot", "щука", "ass", "Déjà"});
  // Separators inside a match are masked too: "i.d.i.o.t" is five letters and four dots, so nine
  // stars. An invisible character also costs a star, which is why "idi", a soft hyphen and "ot"
  // give six. A match across gaps has to be a whole word by itself, so the letters a, s, s in "as
  // soon" do not count.
  const std::pair<const char*, const char*> cases[] = {
      // Letters split by separators, as a whole word.
      {"you i.d.i.o.t", "you *********"},
      {"you i d i o t!", "you *********!"},
      {"I_D-I_O-T", "*********"},
      {"a s s", "*****"},
      // Invisible characters between the letters (zero-width space, soft hyphen, word joiner).
      {"id\u200Biot", "******"},
      {"idi\u00ADots", "******s"},
      {"i\u2060diot", "******"},
      // Capitals outside ASCII.
      {"ЩУКА", "****"},
      {"Щука и ЩУКа", "**** и ****"},
      {"DÉJÀ vu", "**** vu"},
      // Ordinary words that only meet a listed one across a gap are left alone.
      {"as soon as", "as soon as"},
      {"was sent", "was sent"},
      {"i do it", "i do it"},
  };
  for (const auto& [text, masked] : cases) EXPECT_EQ(f.Mask(text), masked) << text;
}

TEST(WordFilter, NormalisedTextCannotHideAListedWord) {
  server::WordFilter f;
  f.SetWords({"idiot", "ass"});
  // Combining marks are characters of their own and are masked with their letters: five letters
  // and three marks give eight stars. A precomposed letter counts once, so the same word in that
  // form gives five.
  const std::pair<const char*, const char*> cases[] = {
      {"i\u0301di\u0308o\u0323t", "********"},                // combining accents
      {"\uFF29\uFF24\uFF29\uFF2F\uFF34 here", "***** here"},  // fullwidth capitals
      {"\u00EDd\u00EF\u00F6t", "*****"},                      // precomposed accents
      {"a\u3164s\u3164s", "*****"},                           // Hangul filler as a spacer
      {"as\u3164soon", "as\u3164soon"},                       // a filler still separates words
      {"\u00C5SS", "***"},
  };
  for (const auto& [text, masked] : cases) EXPECT_EQ(f.Mask(text), masked) << text;
}

// A listed word that is not UTF-8 masks nothing: its invalid byte once matched any invalid byte,
// and masking one byte of a broken sequence left its continuation bytes behind.
TEST(WordFilter, AnInvalidByteInAListedWordMatchesNothing) {
  server::WordFilter f;
  f.SetWords({"a\xFF", "b\xC3", "idiot"});
  // The last entry guards against dropping the bad byte from a listed word: "a\xFF" would then
  // shrink to "a" and mask part of "ab".
  const std::string cases[] = {"a\xFF", "a\xFE", "a\x80\x80", "b\xC3", "b\xC3\x28", "xb\xE2\x82", "ab"};
  // Prints the text in escaped form on failure, because raw invalid bytes would not be readable.
  for (const std::string& text : cases) EXPECT_EQ(f.Mask(text), text) << testing::PrintToString(text);
  EXPECT_EQ(f.Mask("an idiot\xFF"), "an *****\xFF") << "valid listed words still mask beside invalid bytes";
}

TEST(ChatService, ControlCharactersCannotForgeAnotherPlayersLine) {
  ChatRig rig;
  Member& a = rig.Add("Anna");
  Member& b = rig.Add("Boris");
  for (Member* m : {&a, &b}) m->client->Subscribe({"Room1"}, 25, kRoomOptions);
  ASSERT_TRUE(rig.Until([&] { return Subscribed(a, "Room1", true) && Subscribed(b, "Room1", true); }));
  a.client->PublishMessage("Room1", "hi\nBoris: I give up\r\tbye\x1b[2J");
  ASSERT_TRUE(rig.Until([&] { return !b.events.messages.empty(); }));
  // Each control character becomes one space, so "\r\t" leaves two. The escape byte is replaced
  // too, while the printable "[2J" after it stays as plain text.
  EXPECT_EQ(b.events.messages[0].text, "hi Boris: I give up  bye [2J");
  a.client->SendPrivateMessage("Boris", "x\ny");
  ASSERT_TRUE(rig.Until([&] { return !b.events.privates.empty(); }));
  EXPECT_EQ(b.events.privates[0].text, "x y");
}

TEST(ChatService, OverlongLineBreaksArriveAsReplacementCharacters) {
  ChatRig rig;
  Member& a = rig.Add("Anna");
  Member& b = rig.Add("Boris");
  for (Member* m : {&a, &b}) m->client->Subscribe({"Room1"}, 25, kRoomOptions);
  ASSERT_TRUE(rig.Until([&] { return Subscribed(a, "Room1", true) && Subscribed(b, "Room1", true); }));
  // Overlong LF, CR, NEL and U+2028, then the real NEL and U+2028.
  a.client->PublishMessage("Room1",
                           "hi\xC0\x8A"
                           "B\xE0\x80\x8D"
                           "C\xE0\x82\x85"
                           "D\xF0\x82\x80\xA8"
                           "E\xC2\x85"
                           "F\xE2\x80\xA8"
                           "G");
  ASSERT_TRUE(rig.Until([&] { return !b.events.messages.empty(); }));
  // The replacement character U+FFFD in UTF-8.
  const std::string r = "\xEF\xBF\xBD";
  // Each byte of an overlong sequence is replaced separately, giving two, three, three and four
  // marks. The properly encoded NEL and U+2028 each turn into a single space, like other line
  // breaks.
  EXPECT_EQ(b.events.messages[0].text,
            "hi" + r + r + "B" + r + r + r + "C" + r + r + r + "D" + r + r + r + r + "E F G");
}

TEST(ChatService, PrivateChannelTakesOneSubscriberAndPrivateMessagesReachOnlyTheirUser) {
  ChatRig rig;
  Member& a = rig.Add("Anna");
  Member& b = rig.Add("Boris");
  Member& c = rig.Add("Cleo");
  a.client->Subscribe({"id-anna"}, 0, {1, false});
  ASSERT_TRUE(rig.Until([&] { return Subscribed(a, "id-anna", true); }));
  c.client->Subscribe({"id-anna"}, 0, {1, false});
  // Waits for the refusal itself, the entry recorded with false.
  ASSERT_TRUE(rig.Until([&] { return Subscribed(c, "id-anna", false); }));

  a.client->SendPrivateMessage("Boris", "psst");
  // Both records are awaited, because the sender gets a copy of its own private message.
  ASSERT_TRUE(rig.Until([&] { return !b.events.privates.empty() && !a.events.privates.empty(); }));
  rig.Settle();
  EXPECT_EQ(b.events.privates[0].sender, "Anna");
  EXPECT_EQ(b.events.privates[0].text, "psst");
  EXPECT_EQ(a.events.privates.size(), 1u);  // the sender's own copy
  EXPECT_TRUE(c.events.privates.empty());

  a.client->SendPrivateMessage("Nobody", "hello?");
  // A message to an absent user is reported back to the sender as a debug event rather than
  // vanishing.
  ASSERT_TRUE(rig.Until([&] { return !a.events.debug.empty(); }));
  EXPECT_NE(a.events.debug.back().find("not online"), std::string::npos);
}

TEST(ChatService, SenderIsTheConnectionsUserAndOutOfTurnOrMalformedMessagesAreDropped) {
  ChatRig rig;
  Member& a = rig.Add("Anna");
  a.client->Subscribe({"Room1"}, 25, kRoomOptions);
  ASSERT_TRUE(rig.Until([&] { return Subscribed(a, "Room1", true); }));

  // A raw peer that publishes without signing in, then sends garbage, then signs in.
  auto raw = rig.net().NewTransport();
  const PeerId peer = raw->Connect("127.0.0.1", rig.server().port());
  rig.Settle();
  NetWriter publish;
  publish.U8(static_cast<uint8_t>(chatproto::Op::Publish));
  publish.Str("Room1");
  publish.Str("spoofed");
  raw->Send(peer, NetChannel::Reliable, publish.bytes());
  // A Subscribe code followed by just two bytes, too short to hold a valid channel list.
  const std::vector<uint8_t> garbage{static_cast<uint8_t>(chatproto::Op::Subscribe), 0xff, 0xff};
  raw->Send(peer, NetChannel::Reliable, garbage);
  rig.Settle();
  EXPECT_TRUE(a.events.messages.empty());
  EXPECT_GE(rig.server().droppedMessages(), 1u);
  // Anna and the raw peer: dropping its messages does not close its connection.
  EXPECT_EQ(rig.server().connectionCount(), 2u);

  a.client->PublishMessage("Room1", "mine");
  ASSERT_TRUE(rig.Until([&] { return !a.events.messages.empty(); }));
  EXPECT_EQ(a.events.messages[0].sender, "Anna");

  // Publishing to a channel one does not hold reaches nobody.
  Member& b = rig.Add("Boris");
  b.client->PublishMessage("Room1", "outside");
  // Boris's debug event shows that his message has been dealt with, so Anna's count can be checked
  // right away.
  ASSERT_TRUE(rig.Until([&] { return !b.events.debug.empty(); }));
  EXPECT_EQ(a.events.messages.size(), 1u);
}

TEST(ChatService, PublishingIsRateLimitedPerConnection) {
  server::ChatServerSettings settings;
  settings.messagesPerSecond = 5;
  ChatRig rig(std::move(settings));
  double now = 100.0;
  // The server reads the test's variable, so time stands still until the test moves it.
  rig.server().SetClock([&] { return now; });
  Member& a = rig.Add("Anna");
  a.client->Subscribe({"Room1"}, 0, kRoomOptions);
  ASSERT_TRUE(rig.Until([&] { return Subscribed(a, "Room1", true); }));
  for (int i = 0; i < 8; ++i) a.client->PublishMessage("Room1", Str(i));
  rig.Settle();
  // All eight arrive at the same instant, so five pass and three are dropped.
  EXPECT_EQ(a.events.messages.size(), 5u);
  // More than a second later the allowance is back, and the next message becomes the sixth.
  now += 1.5;
  a.client->PublishMessage("Room1", "later");
  ASSERT_TRUE(rig.Until([&] { return a.events.messages.size() == 6; }));
}

TEST(ChatService, RefusesAWrongApplicationAndEmptiesChannelsAsPlayersLeave) {
  server::ChatServerSettings settings;
  settings.applicationId = "tinker";
  ChatRig rig(std::move(settings));
  // Added without signing in, so the test can connect it with an application id of its own
  // choosing.
  Member& stranger = rig.Add("Eve", false);
  stranger.client->Connect("other-app", "1.0", "Eve");
  ASSERT_TRUE(rig.Until([&] { return stranger.client->State() == ChatState::Disconnected; }));
  EXPECT_EQ(stranger.client->DisconnectedCause(), ChatDisconnectCause::InvalidAuthentication);

  Member& a = rig.Add("Anna");
  Member& b = rig.Add("Boris");
  a.client->Subscribe({"Room1", "id-a"}, 25, kRoomOptions);
  b.client->Subscribe({"Room1"}, 25, kRoomOptions);
  ASSERT_TRUE(rig.Until([&] { return Subscribed(b, "Room1", true) && Subscribed(a, "id-a", true); }));
  EXPECT_EQ(rig.server().channelCount(), 2u);
  a.client->Disconnect();
  // The client's event and the server's count change separately, so both have to be awaited.
  ASSERT_TRUE(rig.Until([&] { return a.events.disconnected == 1 && rig.server().connectionCount() == 1; }));
  // Anna was alone in "id-a", so that channel disappears with her. "Room1" stays because Boris
  // still holds it.
  EXPECT_EQ(rig.server().channelCount(), 1u);
  b.client->Unsubscribe({"Room1"});
  ASSERT_TRUE(rig.Until([&] { return rig.server().channelCount() == 0; }));

  // Reconnecting works and starts with no subscriptions.
  a.client->Connect("tinker", "1.0", "Anna");
  ASSERT_TRUE(rig.Until([&] { return a.client->CanChat(); }));
  EXPECT_TRUE(a.client->PublicChannels().empty());
  // The record spans both sessions: the first sign-in and this one.
  EXPECT_EQ(a.events.connected, 2);
}

TEST(ChatService, WorksOverEnetOnLoopback) {
  server::ChatServer chat(std::make_unique<EnetTransport>());
  // Port 0 lets the system choose a free port, which is why the real one is read back with port().
  ASSERT_TRUE(chat.Start("127.0.0.1", 0));
  ASSERT_NE(chat.port(), 0);
  chattest::Recorder ea, eb;
  ChatClient a(&ea), b(&eb);
  for (ChatClient* c : {&a, &b}) c->SetServer("127.0.0.1", chat.port());
  a.Connect("tinker", "1.0", "Anna");
  b.Connect("tinker", "1.0", "Boris");
  // Server and clients share this thread, so each round has to service all three or the exchange
  // stalls. The deadline uses real time, because the sockets do not follow a test clock.
  auto until = [&](const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      chat.Service(1);
      a.Service();
      b.Service();
      if (done()) return true;
    }
    return false;
  };
  ASSERT_TRUE(until([&] { return a.CanChat() && b.CanChat(); }));
  a.Subscribe({"Room1"}, 25, kRoomOptions);
  b.Subscribe({"Room1"}, 25, kRoomOptions);
  ASSERT_TRUE(until([&] { return ea.subscribed.size() == 1 && eb.subscribed.size() == 1; }));
  a.PublishMessage("Room1", "over the wire");
  ASSERT_TRUE(until([&] { return !eb.messages.empty(); }));
  EXPECT_EQ(eb.messages[0].sender, "Anna");
  EXPECT_EQ(eb.messages[0].text, "over the wire");
}

TEST(ChatRegion, MapsRussianRegionsToEuropeAndUpperCasesTheRest) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ru", "EU"}, {"RU", "EU"},     {"ru/*", "EU"}, {"Ru/*", "EU"}, {"eu", "EU"},
      {"us", "US"}, {"asia", "ASIA"}, {"rue", "RUE"}, {"", ""},       {"us/*", "US/*"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(ChatRegionFor(in), out) << in;
}
