#pragma once
// A queue of actions for the main loop. Any thread may post; the running engine drains the queue
// at the start of every frame, in posting order, so code that finishes on a worker thread (a
// fetch, a consent update) touches game state only on the main thread. The engine makes its
// drain once something has been posted from the main thread or Attach() has run; actions still
// queued when that engine goes away are dropped.
#include <cstddef>
#include <functional>

namespace platform {

class MainThreadDispatcher {
 public:
  // Queues `action` (callable from any thread).
  static void Post(std::function<void()> action);
  // Runs `action` now when called on the main thread, else queues it.
  static void RunOnMain(std::function<void()> action);
  // Makes the current engine drain the queue every frame (main thread).
  static void Attach();
  // Runs what is queued now (main thread); actions posted meanwhile wait for the next drain.
  static void Drain();
  static size_t Pending();
};

}  // namespace platform
