#pragma once
// A small HTTP/1.1 GET client for the few requests the game makes. One deadline covers the whole
// exchange (connect, request, headers and body), so a server that drips bytes or stalls cannot
// hold a request past it. No redirect is followed (a 3xx answer is a failure), a non-2xx answer
// is a failure, and the body is capped. Only http:// addresses are taken.
//
// HttpGet blocks its caller; HttpRequest runs one on a worker thread of its own that owns its
// state, so the caller can poll it from the main loop, cancel it, or simply drop it (quitting
// never waits for the network: a dropped request ends by itself at its deadline).
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

namespace platform::net {

struct HttpOptions {
  double timeoutSeconds = 10;         // the whole exchange
  size_t maxBodyBytes = 64 * 1024;    // a longer body is a failure
};

struct HttpResponse {
  bool ok = false;     // a complete 2xx answer within the limits
  int status = 0;      // the server's status code, 0 when none came
  std::string body;    // the body of a complete answer (empty on failure)
  std::string error;   // why it failed, for the log
};

// Set from another thread to make a running request give up within about 50 ms.
using CancelFlag = std::atomic<bool>;

HttpResponse HttpGet(const std::string& url, const HttpOptions& options, const CancelFlag* cancel = nullptr);

class HttpRequest {
 public:
  // Starts the request on its own worker at once.
  static std::shared_ptr<HttpRequest> Start(const std::string& url, const HttpOptions& options);
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  bool done() const;
  // The answer once done() is true.
  HttpResponse response() const;
  // Makes the worker give up; done() follows shortly with a failure.
  void Cancel();

 private:
  struct State;
  explicit HttpRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

}  // namespace platform::net
