#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct LocalResponse {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
  std::vector<std::pair<std::string, std::string>> headers;
};

// Called on one of the server's threads with the request's path.
using LocalHandler = std::function<LocalResponse(const std::string& path)>;

// A small HTTP server on its own thread, for tests and for serving a content folder: files of the
// folder under "/content/", a Date header on every answer, and Nagle's delay off so keep-alive
// requests answer at once.
class LocalHttpServer {
 public:
  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // Routes and the content folder are set before Start.
  // Serves the files of `folder` (not its parents) at "/content/NAME"; false when it is no folder.
  bool ServeContent(const std::string& folder);
  // Called on the server's thread after each answer, as a web server's access log: the method, the
  // path as asked (unchecked text from outside), the status and the bytes of the body sent.
  using RequestLog = std::function<void(const std::string& method, const std::string& path, int status, size_t bytes)>;
  void SetRequestLog(RequestLog log);
  // Answers GET and HEAD of exactly `path`.
  void Route(const std::string& path, LocalHandler handler);

  // Listens on `bind` (port 0 picks a free one); the server accepts connections when this returns true.
  bool Start(const std::string& bind = "127.0.0.1", uint16_t port = 0);
  void Stop();
  bool running() const;
  uint16_t port() const { return port_; }
  // "http://ADDRESS:PORT", for requests to this server.
  std::string baseUrl() const;

  // An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT") for `unixSeconds`.
  static std::string HttpDate(int64_t unixSeconds);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  uint16_t port_ = 0;
  std::string bind_;
};

}  // namespace engine
