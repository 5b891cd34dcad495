/*
 * Runs web requests on one curl multi handle, driven by repeated calls to Poll. Send sets up a
 * Transfer, which owns the curl handle and holds the request; curl's callbacks then fill in the
 * request's headers, body and progress while Poll runs. Finish takes the transfer out of the map,
 * records the outcome, frees the curl handle and calls onDone last. A request that cannot start
 * goes through Fail instead, and its onDone runs before Send returns.
 */
#include "engine/web/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace engine {

namespace {

std::string Lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char may hold.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  // Text of blanks only must stop here, since substr would throw when asked to start at npos.
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

void EnsureCurlGlobal() {
  // A function static runs its initialiser once per process, however many clients are made.
  static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)done;
}

}  // namespace

float WebRequest::progress() const {
  if (done_) return 1.f;
  // Until the total is known progress stays at 0, then jumps to 1 when the request is done.
  if (expected_ <= 0) return 0.f;
  return std::min(1.f, float(double(downloaded_) / double(expected_)));
}

std::string WebRequest::GetResponseHeader(const std::string& name) const {
  auto it = headers_.find(Lower(name));
  return it == headers_.end() ? std::string() : it->second;
}

int64_t WebRequest::contentLength() const {
  const std::string v = GetResponseHeader("content-length");
  // At most 18 digits always fit in int64_t, so stoll cannot overflow. A sign, a blank or any
  // other character gives -1, the same as no header.
  if (v.empty() || v.size() > 18 || !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return -1;
  return std::stoll(v);
}

// One running request. Curl keeps raw pointers to this object and its error buffer, so it must
// stay at one address and outlive the easy handle.
struct HttpClient::Transfer {
  std::shared_ptr<WebRequest> request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  bool tooLarge = false;

  ~Transfer() {
    if (headers) curl_slist_free_all(headers);
    if (easy) curl_easy_cleanup(easy);
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    WebRequest& r = *t->request;
    // Tested before the append, so the data never grows past the limit: with maxBytes 100 and 90
    // bytes held, 10 more are taken but 11 end the transfer.
    if (r.data_.size() + n > r.maxBytes) {
      t->tooLarge = true;
      return 0;  // makes curl stop with a write error
    }
    r.data_.insert(r.data_.end(), data, data + n);
    r.downloaded_ = r.data_.size();
    return n;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    // Curl passes one header line per call, without a terminating zero, so the length has to be
    // given.
    const std::string line(data, n);
    WebRequest& r = *t->request;
    if (line.rfind("HTTP/", 0) == 0) {
      // A new answer (after a redirect or a 100 Continue) replaces the headers of the last one.
      r.headers_.clear();
      // The reason is what follows the second space: "HTTP/1.1 404 Not Found" gives "Not Found",
      // and a status line without one gives an empty reason.
      const auto sp1 = line.find(' ');
      const auto sp2 = sp1 == std::string::npos ? sp1 : line.find(' ', sp1 + 1);
      r.reason_ = sp2 == std::string::npos ? std::string() : Trim(line.substr(sp2 + 1));
      return n;
    }
    const auto colon = line.find(':');
    // Skips the blank line that ends the headers and lines with no name. When a name comes twice,
    // the later value replaces the earlier.
    if (colon != std::string::npos && colon > 0)
      r.headers_[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
    return n;
  }

  // The body callback counts the bytes that arrived; this one learns the total and stops cancelled transfers.
  static int OnProgress(void* self, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(self);
    WebRequest& r = *t->request;
    // The total is 0 while curl does not know it; an earlier value is then kept.
    if (total > 0) r.expected_ = total;
    // Any value but 0 makes curl abort the transfer.
    return r.cancelRequested() ? 1 : 0;
  }
};

HttpClient::HttpClient() {
  EnsureCurlGlobal();
  multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
  std::vector<void*> easies;
  for (auto& [easy, t] : transfers_) easies.push_back(easy);
  for (void* easy : easies) Finish(easy, "Web client closed");
  // Comes last because Finish still removes each easy handle from the multi handle.
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<WebRequest> HttpClient::Get(const std::string& url, double timeoutSeconds) {
  auto r = std::make_shared<WebRequest>(WebRequest::Method::Get, url, timeoutSeconds);
  Send(r);
  return r;
}

std::shared_ptr<WebRequest> HttpClient::Head(const std::string& url, double timeoutSeconds) {
  auto r = std::make_shared<WebRequest>(WebRequest::Method::Head, url, timeoutSeconds);
  Send(r);
  return r;
}

void HttpClient::Send(const std::shared_ptr<WebRequest>& request) {
  // A request is good for one Send; sending it again, even after it has ended, does nothing.
  if (!request || request->done_ || request->sent_) return;
  request->sent_ = true;
  auto fail = [&](const std::string& why) { Fail(request, why); };
  if (!multi_) return fail("Web client unavailable");
  const std::string& url = request->url();
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return fail("Unsupported address: " + url);
  auto t = std::make_unique<Transfer>();
  t->request = request;
  t->easy = curl_easy_init();
  if (!t->easy) return fail("Web client unavailable");
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  // Only web addresses, also after a redirect: a server must not point the client at files.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  // Keeps curl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // Between one millisecond and one day. The lower bound matters because curl reads a total
  // timeout of 0 as no limit at all; 30 seconds become 30000.
  const long timeoutMs = long(std::clamp(request->timeoutSeconds(), 0.001, 86400.0) * 1000.0);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  // Curl leaves progress reports off by default; without this OnProgress would not run, and
  // neither totals nor cancelling inside curl would work.
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
  if (request->method() == WebRequest::Method::Head) curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  for (const auto& h : request->requestHeaders) t->headers = curl_slist_append(t->headers, h.c_str());
  // Curl does not copy this list, so the Transfer keeps it until the end.
  if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) return fail("Web client unavailable");
  // Moving the unique_ptr leaves the Transfer where it is, so the pointers given to curl above
  // stay valid.
  transfers_[e] = std::move(t);
}

void HttpClient::Fail(const std::shared_ptr<WebRequest>& request, const std::string& why) {
  if (!request || request->done_) return;
  // Set before the callback, so the callback sees a finished request.
  request->done_ = true;
  request->error_ = why;
  if (request->onDone) {
    auto done = std::move(request->onDone);
    done(*request);
  }
}

void HttpClient::Poll() {
  if (!multi_ || transfers_.empty()) return;
  // Gathered first because Finish erases from transfers_ and its callbacks may add to it, either
  // of which would upset this loop.
  std::vector<void*> cancelled;
  for (auto& [easy, t] : transfers_)
    if (t->request->cancelRequested()) cancelled.push_back(easy);
  for (void* easy : cancelled) Finish(easy, "Request cancelled");

  CURLM* m = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(m, &running);
  std::vector<std::pair<void*, std::string>> finished;
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = transfers_.find(msg->easy_handle);
    if (it == transfers_.end()) continue;
    Transfer& t = *it->second;
    std::string why;
    if (msg->data.result != CURLE_OK) {
      // An abort from one of our callbacks reaches curl's result as a general error, so the
      // request's own reasons are looked at first.
      if (t.request->cancelRequested())
        why = "Request cancelled";
      else if (t.tooLarge)
        why = "Answer larger than " + std::to_string(t.request->maxBytes) + " bytes";
      else
        why = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(msg->data.result));
    }
    // The message is not valid once its handle is removed, so the handle and the text are copied
    // out.
    finished.emplace_back(msg->easy_handle, why);
  }
  // Callbacks run after the multi handle is done with its list, so they may send new requests.
  for (auto& [easy, why] : finished) Finish(easy, why);
}

void HttpClient::Finish(void* easy, const std::string& transportError) {
  auto it = transfers_.find(easy);
  if (it == transfers_.end()) return;
  // Leaves the map before anything else happens, so a callback that sends a new request finds the
  // map in order.
  std::unique_ptr<Transfer> t = std::move(it->second);
  transfers_.erase(it);
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
  WebRequest& r = *t->request;
  long code = 0;
  // Has to be read before t.reset() frees the handle; it stays 0 when no answer came.
  curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
  r.responseCode_ = code;
  // A transport error wins over the status. A status of 400 or more is an error too, such as "HTTP
  // 404 Not Found", but the headers and body received are kept.
  if (!transportError.empty())
    r.error_ = transportError;
  else if (code >= 400)
    r.error_ = "HTTP " + std::to_string(code) + (r.reason_.empty() ? "" : " " + r.reason_);
  r.done_ = true;
  // The Transfer may hold the last reference; this copy keeps the request alive through the
  // callback.
  const auto request = t->request;
  t.reset();
  if (request->onDone) {
    auto done = std::move(request->onDone);
    done(*request);
  }
}

}  // namespace engine
