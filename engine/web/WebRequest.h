#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// One HTTP request and, once `isDone()`, its answer. Made by HttpClient (or Web::Get/Head) and
// filled in on the main thread while the client is polled, so reading it needs no lock.
class WebRequest {
 public:
  enum class Method { Get, Head };

  WebRequest(Method method, std::string url, double timeoutSeconds)
      : method_(method), url_(std::move(url)), timeoutSeconds_(timeoutSeconds) {}

  Method method() const { return method_; }
  const std::string& url() const { return url_; }
  double timeoutSeconds() const { return timeoutSeconds_; }

  bool isDone() const { return done_; }
  // Done without a transport failure and with a status below 400.
  bool ok() const { return done_ && error_.empty(); }
  // Empty until done; then empty on success, or what went wrong ("HTTP 404 Not Found", a time-out...).
  const std::string& error() const { return error_; }
  long responseCode() const { return responseCode_; }

  const std::vector<uint8_t>& data() const { return data_; }
  std::string text() const { return std::string(data_.begin(), data_.end()); }
  uint64_t downloadedBytes() const { return downloaded_; }
  // 0..1 while the size is known; 0 until then, 1 once done.
  float progress() const;

  // The answer's header, by case-insensitive name; empty when absent.
  std::string GetResponseHeader(const std::string& name) const;
  const std::map<std::string, std::string>& responseHeaders() const { return headers_; }
  // The answer's Content-Length, or -1 when the server gave none.
  int64_t contentLength() const;

  // Stops the transfer at the next poll; the request then ends with the error "Request cancelled".
  void Cancel() { cancelRequested_ = true; }
  bool cancelRequested() const { return cancelRequested_; }

  // Extra request headers ("Name: value"), taken when the request is sent.
  std::vector<std::string> requestHeaders;
  // Answers larger than this are stopped and reported as an error.
  uint64_t maxBytes = uint64_t(1) << 30;
  // Runs on the main thread once, when the request ends (however it ends). A request is sent once;
  // sending it again does nothing.
  std::function<void(WebRequest&)> onDone;

 private:
  friend class HttpClient;
  Method method_;
  std::string url_;
  double timeoutSeconds_;
  bool done_ = false;
  bool sent_ = false;
  bool cancelRequested_ = false;
  std::string error_;
  long responseCode_ = 0;
  std::string reason_;
  std::vector<uint8_t> data_;
  uint64_t downloaded_ = 0;
  int64_t expected_ = -1;
  std::map<std::string, std::string> headers_;  // names in lower case
};

}  // namespace engine
