/*
 * Drives the engine's HTTP client against a loopback server that runs in the test process. The
 * fixture serves a small folder and a few fixed routes, then each fixture test starts its requests
 * and steps frames until they report being done, because results show up while frames run. The
 * server answers from its own threads, so the one flag shared with a handler is atomic and
 * teardown has to follow a set order. The last test leaves the fixture out to see what a request
 * does when no engine exists.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <thread>

#include "engine/web/LocalHttpServer.h"
#include "engine/web/Web.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/web/WebTestSupport.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

// "Sun, 06 Nov 1994 08:49:37 GMT": day, date, month, year and time in their places.
bool LooksLikeHttpDate(const std::string& d) {
  const std::string days = "Mon Tue Wed Thu Fri Sat Sun", months = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec";
  const std::string digits = "dd dddd dd:dd:dd";
  // The length is tested first, so every fixed position read below lies inside the text.
  if (d.size() != 29 || d.substr(3, 2) != ", " || d.substr(25) != " GMT") return false;
  if (days.find(d.substr(0, 3)) == std::string::npos || months.find(d.substr(8, 3)) == std::string::npos) return false;
  // Joins the numeric fields around the month: the example above gives "06" and "1994 08:49:37",
  // so rest is "06 1994 08:49:37", 16 characters like the pattern.
  const std::string rest = d.substr(5, 2) + " " + d.substr(12, 13);
  // A 'd' in the pattern asks for a digit, and any other character must match itself. The cast
  // keeps isdigit defined where char is signed.
  for (size_t i = 0; i < digits.size(); ++i)
    if (digits[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(rest[i])) : rest[i] != digits[i]) return false;
  return true;
}

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

class HttpClientTest : public testing_support::WebWorld {
 protected:
  void SetUp() override {
    WebWorld::SetUp();
    content.Write("public/notes.txt", "bundle notes");
    // Lies beside the served folder, as the target for addresses that try to climb out of it.
    content.Write("secret.txt", "not served");
    ASSERT_TRUE(server.ServeContent(content / "public"));
    server.Route("/hello", [](const std::string&) { return LocalResponse{200, "hi there", "text/plain", {}}; });
    server.Route("/big", [](const std::string&) {
      return LocalResponse{200, std::string(300000, 'x'), "application/octet-stream", {}};
    });
    // A handler with its own Date, so a test can tell that value from one the server adds.
    server.Route("/stamped", [](const std::string&) {
      return LocalResponse{200, "", "text/plain", {{"Date", "Fri, 25 Dec 2026 20:47:08 GMT"}}};
    });
    // Holds its answer until the test lets it go (or a second passes), so the server stops at once.
    server.Route("/slow", [this](const std::string&) {
      const auto until = Clock::now() + std::chrono::seconds(1);
      while (!release && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      return LocalResponse{200, "late", "text/plain", {}};
    });
    ASSERT_TRUE(server.Start());
  }
  void TearDown() override {
    // Set before anything is torn down, so a /slow handler still waiting leaves its loop within a
    // few milliseconds.
    release = true;
    // The engine's client goes first: its kept-alive connections would hold the server's threads.
    WebWorld::TearDown();
    server.Stop();
  }
  std::string Url(const std::string& path) const { return server.baseUrl() + path; }

  testing_support::TempFolder content;
  LocalHttpServer server;
  // Written by the test while the /slow handler polls it on a server thread.
  std::atomic<bool> release{false};
};

TEST_F(HttpClientTest, GetReadsTextStatusAndDateHeader) {
  auto r = Web::Get(Url("/hello"));
  EXPECT_FALSE(r->isDone());
  ASSERT_TRUE(StepUntil([&] { return r->isDone(); }));
  EXPECT_TRUE(r->ok()) << r->error();
  EXPECT_EQ(r->responseCode(), 200);
  EXPECT_EQ(r->text(), "hi there");
  EXPECT_EQ(r->GetResponseHeader("content-type"), "text/plain");
  EXPECT_TRUE(LooksLikeHttpDate(r->GetResponseHeader("Date"))) << r->GetResponseHeader("Date");
}

TEST_F(HttpClientTest, EveryAnswerCarriesOneDateHeader) {
  // Files, error answers and handlers that set their own date.
  auto file = Web::Get(Url("/content/notes.txt"));
  auto missing = Web::Get(Url("/nowhere"));
  auto stamped = Web::Get(Url("/stamped"));
  ASSERT_TRUE(StepUntil([&] { return file->isDone() && missing->isDone() && stamped->isDone(); }));
  EXPECT_EQ(file->text(), "bundle notes");
  EXPECT_FALSE(file->GetResponseHeader("Date").empty());
  EXPECT_FALSE(missing->GetResponseHeader("Date").empty());
  // An exact match: a server date put in place of the handler's, or joined to it, would fail here.
  EXPECT_EQ(stamped->GetResponseHeader("Date"), "Fri, 25 Dec 2026 20:47:08 GMT");
}

TEST_F(HttpClientTest, HttpDateFormatsGmt) {
  EXPECT_EQ(LocalHttpServer::HttpDate(0), "Thu, 01 Jan 1970 00:00:00 GMT");
  // 1798231628 s is 20812 whole days and 74828 s; the remainder is 20:47:08, and 20812 leaves 1
  // when divided by 7, one weekday after Thursday.
  EXPECT_EQ(LocalHttpServer::HttpDate(1798231628), "Fri, 25 Dec 2026 20:47:08 GMT");
}

TEST_F(HttpClientTest, HeadGivesContentLengthWithoutBody) {
  auto r = Web::Head(Url("/big"));
  auto none = Web::Head(Url("/nowhere"));
  ASSERT_TRUE(StepUntil([&] { return r->isDone() && none->isDone(); }));
  EXPECT_TRUE(r->ok()) << r->error();
  // The length comes from the headers alone, as an answer to HEAD carries no body.
  EXPECT_EQ(r->contentLength(), 300000);
  EXPECT_TRUE(r->data().empty());
  EXPECT_FALSE(none->ok());
  EXPECT_EQ(none->responseCode(), 404);
}

TEST_F(HttpClientTest, BytesArriveWithProgress) {
  auto r = Web::Get(Url("/big"));
  float last = 0.f;
  bool monotonic = true;
  ASSERT_TRUE(StepUntil([&] {
    // Equal readings are allowed, since a frame may pass without new bytes; a step backwards is
    // not.
    monotonic = monotonic && r->progress() >= last;
    last = r->progress();
    return r->isDone();
  }));
  EXPECT_TRUE(r->ok()) << r->error();
  EXPECT_TRUE(monotonic);
  EXPECT_EQ(r->data().size(), 300000u);
  EXPECT_EQ(r->downloadedBytes(), 300000u);
  EXPECT_FLOAT_EQ(r->progress(), 1.f);
}

TEST_F(HttpClientTest, ErrorsAreReportedWithText) {
  // A port nothing listens on: a stopped server's.
  LocalHttpServer gone;
  ASSERT_TRUE(gone.Start());
  // Taken while the server still runs; after Stop the address is well formed but has no listener.
  const std::string closed = gone.baseUrl() + "/x";
  gone.Stop();
  struct Case {
    std::string url;
    std::string fragment;
  };
  // Both secret.txt addresses decode to "../secret.txt", and "HTTP 4" accepts whichever 4xx answer
  // refuses them. An empty fragment is found in any text, so the closed port just needs some
  // error.
  const std::vector<Case> cases = {
      {Url("/nowhere"), "HTTP 404"},
      {Url("/content/%2e%2e/secret.txt"), "HTTP 4"},
      {Url("/content/..%2fsecret.txt"), "HTTP 4"},
      {closed, ""},
      {"file:///etc/hostname", "Unsupported address"},
      {"", "Unsupported address"},
  };
  std::vector<std::shared_ptr<WebRequest>> requests;
  // All requests run side by side with 2 s each, inside StepUntil's 5 s, so a stuck one ends with
  // its own error before the wait gives up.
  for (auto& c : cases) requests.push_back(Web::Get(c.url, 2.0));
  ASSERT_TRUE(StepUntil([&] {
    for (auto& r : requests)
      if (!r->isDone()) return false;
    return true;
  }));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].url);
    EXPECT_FALSE(requests[i]->ok());
    EXPECT_FALSE(requests[i]->error().empty());
    EXPECT_NE(requests[i]->error().find(cases[i].fragment), std::string::npos) << requests[i]->error();
  }
}

TEST_F(HttpClientTest, TimeOutEndsWithinItsLimitAndFramesNeverWait) {
  const auto start = Clock::now();
  auto r = Web::Get(Url("/slow"), 0.2);
  double longestFrame = 0;
  ASSERT_TRUE(StepUntil([&] {
    const auto t = Clock::now();
    // Steps a frame of its own inside the condition so that it can be timed; StepUntil steps
    // another, untimed, between checks.
    Step();
    longestFrame = std::max(longestFrame, SecondsSince(t));
    return r->isDone();
  }));
  const double took = SecondsSince(start);
  EXPECT_FALSE(r->ok());
  EXPECT_NE(r->error().find("timed out"), std::string::npos) << r->error();
  EXPECT_GE(took, 0.19);
  EXPECT_LT(took, 0.9);           // the server answers only after a second
  EXPECT_LT(longestFrame, 0.15);  // well below the 0.2 s a waiting frame would take
}

TEST_F(HttpClientTest, CancelEndsTheRequestAtTheNextFrame) {
  auto r = Web::Get(Url("/slow"));
  int doneCalls = 0;
  r->onDone = [&](WebRequest&) { ++doneCalls; };
  // Gives the request a few frames to get under way; /slow holds its answer, so the cancel meets
  // an unfinished request.
  Step(3);
  r->Cancel();
  Step();
  EXPECT_TRUE(r->isDone());
  EXPECT_EQ(r->error(), "Request cancelled");
  // Further frames would expose a second onDone call.
  Step(3);
  EXPECT_EQ(doneCalls, 1);
}

TEST_F(HttpClientTest, AnswerAboveTheLimitIsRefused) {
  auto r = std::make_shared<WebRequest>(WebRequest::Method::Get, Url("/big"), 5.0);
  // The request is built by hand so that the limit is in place before Send. /big has 300000 bytes,
  // far over 1000.
  r->maxBytes = 1000;
  Web::Send(r);
  ASSERT_TRUE(StepUntil([&] { return r->isDone(); }));
  EXPECT_FALSE(r->ok());
  EXPECT_NE(r->error().find("larger than 1000"), std::string::npos) << r->error();
}

// A plain TEST, so no world is set up. No frame would ever come to finish the request, which must
// therefore be done when Get returns.
TEST(HttpClientNoEngine, RequestEndsAtOnceWithAnError) {
  ASSERT_FALSE(Engine::HasCurrent());
  auto r = Web::Get("http://127.0.0.1:1/");
  EXPECT_TRUE(r->isDone());
  EXPECT_FALSE(r->ok());
}

}  // namespace
