#include "platform/services/MainThreadDispatcher.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"

namespace platform {
namespace {

std::mutex queue_mutex;
std::vector<std::function<void()>> queue;
std::atomic<std::thread::id> main_thread{};

class DispatcherSystem : public EngineSystem {
 public:
  DispatcherSystem() { main_thread.store(std::this_thread::get_id()); }
  ~DispatcherSystem() override {
    std::lock_guard lock(queue_mutex);
    queue.clear();
  }
  void BeginFrame() override { MainThreadDispatcher::Drain(); }
};

}  // namespace

void MainThreadDispatcher::Post(std::function<void()> action) {
  if (!action) return;
  {
    std::lock_guard lock(queue_mutex);
    queue.push_back(std::move(action));
  }
  // From the main thread the current engine is known; a worker's post is drained by the engine
  // that the main thread attached.
  const std::thread::id main = main_thread.load();
  if (main == std::this_thread::get_id() || main == std::thread::id()) Attach();
}

void MainThreadDispatcher::RunOnMain(std::function<void()> action) {
  if (!action) return;
  if (main_thread.load() == std::this_thread::get_id()) {
    Engine::Guard(action);
    return;
  }
  Post(std::move(action));
}

void MainThreadDispatcher::Attach() {
  if (Engine* current = Engine::TryCurrent()) current->System<DispatcherSystem>();
}

void MainThreadDispatcher::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(queue_mutex);
    batch.swap(queue);
  }
  for (auto& action : batch) Engine::Guard(action);
}

size_t MainThreadDispatcher::Pending() {
  std::lock_guard lock(queue_mutex);
  return queue.size();
}

}  // namespace platform
