#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/web/WebRequest.h"

namespace engine {

// HTTP on libcurl's multi interface. Nothing here waits: Send queues a transfer and every Poll
// moves all of them on as far as the sockets allow, so it can run once a frame on the main thread.
class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  std::shared_ptr<WebRequest> Get(const std::string& url, double timeoutSeconds = 30.0);
  std::shared_ptr<WebRequest> Head(const std::string& url, double timeoutSeconds = 30.0);
  // Starts a request made elsewhere; one that cannot start ends at once with an error.
  void Send(const std::shared_ptr<WebRequest>& request);
  void Poll();
  // Ends a request that never started with `why` as its error.
  static void Fail(const std::shared_ptr<WebRequest>& request, const std::string& why);
  int pending() const { return int(transfers_.size()); }

 private:
  struct Transfer;
  void Finish(void* easy, const std::string& transportError);
  void* multi_ = nullptr;
  std::unordered_map<void*, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
