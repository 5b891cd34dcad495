/*
 * Get and Head build a shared request and pass it to Send, which hands it to the client of the
 * current engine's WebSystem, adding that system on first use. Main looks the same client up but
 * never adds the system, so it may return null.
 */
#include "engine/web/Web.h"

namespace engine {

HttpClient& Web::Install(Engine& engine) {
  if (auto* s = engine.GetSystem<WebSystem>()) return s->client;
  return engine.AddSystem(std::make_unique<WebSystem>(), SystemOrder::Web)->client;
}

HttpClient* Web::Main() {
  if (!Engine::HasCurrent()) return nullptr;
  auto* s = Engine::Current().GetSystem<WebSystem>();
  return s ? &s->client : nullptr;
}

void Web::Send(const std::shared_ptr<WebRequest>& request) {
  // A null request is ignored, before any engine is touched.
  if (!request) return;
  if (Engine::HasCurrent()) return Install(Engine::Current()).Send(request);
  HttpClient::Fail(request, "No engine to run web requests");
}

std::shared_ptr<WebRequest> Web::Get(const std::string& url, double timeoutSeconds) {
  auto r = std::make_shared<WebRequest>(WebRequest::Method::Get, url, timeoutSeconds);
  Send(r);
  return r;
}

std::shared_ptr<WebRequest> Web::Head(const std::string& url, double timeoutSeconds) {
  auto r = std::make_shared<WebRequest>(WebRequest::Method::Head, url, timeoutSeconds);
  Send(r);
  return r;
}

}  // namespace engine
