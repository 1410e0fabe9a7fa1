#pragma once
// A scripted HTTP server on 127.0.0.1 (a free port) for tests of the game's requests: each path
// answers as its Answer says, including the hostile ways (a stall, a slow drip, a redirect).
// Stalled and dripping answers end when the server goes away, and at most after ten seconds.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

class LocalHttpServer {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    bool stall = false;     // answers nothing while the test runs
    bool drip = false;      // sends the body one byte every 100 ms
    bool chunked = false;   // sends the body in chunks of at most 5 bytes
    std::string location;   // a redirect's target
    std::string contentType = "text/plain";
  };

  LocalHttpServer() {
    server_.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) { Serve(req.path, res); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop before the server listens would be lost (and its thread never end).
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_.is_running() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  }
  ~LocalHttpServer() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    cv_.notify_all();
    server_.stop();
    thread_.join();
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // The answer for paths that begin with `prefix` (the longest prefix wins).
  void Set(const std::string& prefix, Answer answer) {
    std::lock_guard lock(mutex_);
    answers_[prefix] = std::move(answer);
  }
  int Hits(const std::string& prefix) {
    std::lock_guard lock(mutex_);
    return hits_[prefix];
  }
  int Hits() const { return total_; }

 private:
  void Serve(const std::string& path, httplib::Response& res) {
    Answer answer;
    {
      std::lock_guard lock(mutex_);
      std::string best;
      for (const auto& [prefix, a] : answers_) {
        if (path.rfind(prefix, 0) == 0 && prefix.size() >= best.size()) best = prefix;
      }
      if (!answers_.count(best)) {
        res.status = 404;
        return;
      }
      answer = answers_[best];
      hits_[best] += 1;
    }
    total_ += 1;
    if (answer.stall) {
      std::unique_lock lock(mutex_);
      cv_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
      return;
    }
    res.status = answer.status;
    if (!answer.location.empty()) res.set_header("Location", answer.location);
    if (answer.chunked) {
      res.set_chunked_content_provider(answer.contentType.c_str(),
                                       [body = answer.body](size_t offset, httplib::DataSink& sink) {
                                         if (offset >= body.size()) {
                                           sink.done();
                                         } else {
                                           sink.write(body.data() + offset, std::min<size_t>(5, body.size() - offset));
                                         }
                                         return true;
                                       });
      return;
    }
    if (!answer.drip) {
      res.set_content(answer.body, answer.contentType.c_str());
      return;
    }
    res.set_content_provider(answer.body.size(), answer.contentType.c_str(),
                             [this, body = answer.body](size_t offset, size_t, httplib::DataSink& sink) {
                               std::unique_lock lock(mutex_);
                               if (cv_.wait_for(lock, std::chrono::milliseconds(100), [this] { return released_; })) {
                                 return false;
                               }
                               sink.write(body.data() + offset, 1);
                               return true;
                             });
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool released_ = false;
  std::map<std::string, Answer> answers_;
  std::map<std::string, int> hits_;
  std::atomic<int> total_{0};
};

}  // namespace testing_support
