/*
 * Wraps an httplib server that answers routes and a mounted folder from its own thread. Start
 * binds the socket on the caller's thread, so a failure is reported at once and the real port is
 * known, then hands the accept loop to a new thread. Stop waits for that loop to be under way,
 * ends it and joins the thread. A joinable thread is what counts as running throughout.
 */
#include "engine/web/LocalHttpServer.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "engine/platform/Files.h"

namespace engine {

// Keeps httplib out of the header. loopEnded is atomic because the server thread sets it while
// Stop reads it.
struct LocalHttpServer::Impl {
  httplib::Server server;
  std::thread thread;
  std::atomic<bool> loopEnded{false};
};

namespace {

// Routes are regular expressions: a plain path matches only itself.
std::string ExactPattern(const std::string& path) {
  std::string out;
  for (char c : path) {
    // "/a.txt" becomes "/a\.txt"; without the backslash the dot would also match "/abtxt".
    if (std::strchr("\\^$.|?*+()[]{}", c)) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

LocalHttpServer::LocalHttpServer() : impl_(std::make_unique<Impl>()) {
  auto& s = impl_->server;
  s.set_tcp_nodelay(true);
  // Debian's build of the server library adds no Date header; clocks read it from every answer.
  s.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
    // A Date that a handler set itself is kept.
    if (!res.has_header("Date")) res.set_header("Date", HttpDate(int64_t(std::time(nullptr))));
  });
}

LocalHttpServer::~LocalHttpServer() { Stop(); }

bool LocalHttpServer::ServeContent(const std::string& folder) {
  if (!Files::IsFolder(folder)) return false;
  return impl_->server.set_mount_point("/content", folder);
}

void LocalHttpServer::SetRequestLog(RequestLog log) {
  if (!log) {
    impl_->server.set_logger(nullptr);
    return;
  }
  impl_->server.set_logger([log = std::move(log)](const httplib::Request& req, const httplib::Response& res) {
    size_t bytes = 0;
    // An answer to HEAD may state a Content-Length yet sends no body, so it counts as 0 bytes.
    if (req.method != "HEAD") {
      bytes = res.body.size();
      if (res.has_header("Content-Length")) {
        const std::string length = res.get_header_value("Content-Length");
        bytes = size_t(std::strtoull(length.c_str(), nullptr, 10));
      }
    }
    log(req.method, req.path, res.status, bytes);
  });
}

void LocalHttpServer::Route(const std::string& path, LocalHandler handler) {
  // Copies of the lambda share this one handler. Requests may be answered on several threads at
  // once, so whatever state it holds must allow for that.
  auto shared = std::make_shared<LocalHandler>(std::move(handler));
  impl_->server.Get(ExactPattern(path), [shared](const httplib::Request& req, httplib::Response& res) {
    LocalResponse answer = (*shared)(req.path);
    res.status = answer.status;
    for (auto& [name, value] : answer.headers) res.set_header(name, value);
    res.set_content(answer.body, answer.contentType);
  });
}

bool LocalHttpServer::Start(const std::string& bind, uint16_t port) {
  // A second Start is refused until Stop has joined the first thread.
  if (running()) return false;
  auto& s = impl_->server;
  int bound = -1;
  if (port == 0) {
    bound = s.bind_to_any_port(bind);
  } else if (s.bind_to_port(bind, port)) {
    bound = port;
  }
  // Covers both ways of binding: bound is still -1 when the fixed port failed, and
  // bind_to_any_port returns a negative number on failure.
  if (bound <= 0) return false;
  port_ = uint16_t(bound);
  bind_ = bind;
  // The socket already listens: connections wait in its backlog until the loop takes them.
  impl_->loopEnded = false;
  impl_->thread = std::thread([this] {
    impl_->server.listen_after_bind();
    impl_->loopEnded = true;
  });
  return true;
}

void LocalHttpServer::Stop() {
  // Makes Stop harmless when never started or already stopped, as when the destructor follows an
  // explicit Stop.
  if (!impl_->thread.joinable()) return;
  // A stop before the loop has begun would be lost, and the loop would then never end.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // loopEnded covers a loop that has already returned, for which is_running() would not become
  // true again.
  while (!impl_->server.is_running() && !impl_->loopEnded && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  impl_->server.stop();
  impl_->thread.join();
}

// Stays true after the loop has ended by itself, until Stop joins the thread.
bool LocalHttpServer::running() const { return impl_->thread.joinable(); }

std::string LocalHttpServer::baseUrl() const {
  const std::string host = bind_.empty() || bind_ == "0.0.0.0" ? "127.0.0.1" : bind_;
  return "http://" + host + ":" + std::to_string(port_);
}

std::string LocalHttpServer::HttpDate(int64_t unixSeconds) {
  static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t t = std::time_t(unixSeconds);
  std::tm tm{};
  // Fills a local tm, as answers on several threads may format dates at the same time.
  gmtime_r(&t, &tm);
  char buf[40];
  // The names come from the tables above because HTTP dates are English in any locale. For 0
  // seconds, weekday 4, month 0 and year 70 give "Thu, 01 Jan 1970 00:00:00 GMT".
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[tm.tm_wday], tm.tm_mday, months[tm.tm_mon],
                tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

}  // namespace engine
