#pragma once

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/web/HttpClient.h"

namespace engine {

// Moves the game's web requests on at step 1 of every frame.
class WebSystem : public EngineSystem {
 public:
  void ReadInput() override { client.Poll(); }
  HttpClient client;
};

// The game's HTTP client, reached from anywhere.
struct Web {
  // Adds the system to the engine when it has none yet.
  static HttpClient& Install(Engine& engine);
  static HttpClient* Main();
  // Requests through the current engine's client (installed on first use). Without an engine the
  // request comes back done, with an error.
  static std::shared_ptr<WebRequest> Get(const std::string& url, double timeoutSeconds = 30.0);
  static std::shared_ptr<WebRequest> Head(const std::string& url, double timeoutSeconds = 30.0);
  static void Send(const std::shared_ptr<WebRequest>& request);
};

}  // namespace engine
