/*
 * Fetches one resource per connection with a plain HTTP GET over a non-blocking socket. HttpGet
 * parses the address, connects, sends the request and then alternates between receiving bytes and
 * trying to finish the answer from all bytes so far. The socket waits of a Connection share one
 * deadline and one cancel flag. HttpRequest runs the same function on a detached thread and shares
 * a State with it, through which the result and the cancel request pass.
 */
#include "platform/net/Http.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>

namespace platform::net {
namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kMaxHeaderBytes = 16 * 1024;
// Nothing wakes a waiting poll on cancel, so waits are cut into slices of this length and the flag
// is read between them.
constexpr int kCancelPollMs = 50;

struct Url {
  std::string host;
  std::string port = "80";
  std::string path = "/";
};

std::optional<Url> ParseUrl(const std::string& url, std::string& error) {
  constexpr std::string_view kScheme = "http://";
  if (url.rfind(kScheme, 0) != 0) {
    error = "only http:// addresses are fetched";
    return std::nullopt;
  }
  const std::string rest = url.substr(kScheme.size());
  // The path starts at the first slash: "host:8080/a" gives host "host", port "8080" and path
  // "/a". Without a slash the defaults of Url stay.
  const size_t slash = rest.find('/');
  std::string hostPort = rest.substr(0, slash);
  Url out;
  if (slash != std::string::npos) out.path = rest.substr(slash);
  // The colons inside brackets belong to the host, so the port is looked for only after the
  // closing one: "[a:b]:81" gives host "a:b" and port "81".
  if (!hostPort.empty() && hostPort.front() == '[') {  // [v6]:port
    const size_t close = hostPort.find(']');
    if (close == std::string::npos) {
      error = "malformed address";
      return std::nullopt;
    }
    out.host = hostPort.substr(1, close - 1);
    if (close + 1 < hostPort.size() && hostPort[close + 1] == ':') out.port = hostPort.substr(close + 2);
  } else if (const size_t colon = hostPort.rfind(':'); colon != std::string::npos) {
    out.host = hostPort.substr(0, colon);
    out.port = hostPort.substr(colon + 1);
  } else {
    out.host = hostPort;
  }
  // Host and path are copied into the request text, where a space or line break would split the
  // request line or add headers. The cast keeps bytes above 0x7f from counting as negative and
  // being refused.
  const auto bad = [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; };
  if (out.host.empty() || out.port.empty() || std::any_of(url.begin(), url.end(), bad)) {
    error = "malformed address";
    return std::nullopt;
  }
  return out;
}

// A socket with the exchange's deadline: every wait stops at the deadline or on cancel.
class Connection {
 public:
  Connection(Clock::time_point deadline, const CancelFlag* cancel) : deadline_(deadline), cancel_(cancel) {}
  ~Connection() {
    if (fd_ >= 0) close(fd_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Tries the resolved addresses in order until one connects. The general error text set before
  // the loop stands unless an attempt gives a closer reason, and it remains even after success.
  bool Open(const Url& url, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int rc = getaddrinfo(url.host.c_str(), url.port.c_str(), &hints, &found); rc != 0) {
      error = std::string("cannot resolve the host (") + gai_strerror(rc) + ")";
      return false;
    }
    error = "cannot connect";
    for (addrinfo* a = found; a != nullptr && fd_ < 0; a = a->ai_next) {
      const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
      if (fd < 0) continue;
      if (connect(fd, a->ai_addr, a->ai_addrlen) == 0 || (errno == EINPROGRESS && AwaitConnect(fd, error))) {
        fd_ = fd;
      } else {
        if (errno != EINPROGRESS) error = std::string("cannot connect (") + std::strerror(errno) + ")";
        close(fd);
      }
    }
    freeaddrinfo(found);
    return fd_ >= 0;
  }

  bool SendAll(std::string_view bytes, std::string& error) {
    while (!bytes.empty()) {
      if (!Wait(POLLOUT, error)) return false;
      // A send may take only part of the bytes, so the loop goes on with the rest. MSG_NOSIGNAL
      // turns a closed peer into an error instead of a SIGPIPE that could end the process.
      const ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (n <= 0) {
        error = "the connection broke while sending";
        return false;
      }
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }

  // Appends what arrives; 0 at the end of the stream, -1 on failure (error says why).
  ssize_t Receive(std::string& into, std::string& error) {
    char buffer[8192];
    for (;;) {
      if (!Wait(POLLIN, error)) return -1;
      const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (n < 0) {
        error = "the connection broke while receiving";
        return -1;
      }
      into.append(buffer, static_cast<size_t>(n));
      return n;
    }
  }

 private:
  bool AwaitConnect(int fd, std::string& error) {
    // Wait polls fd_, so the new socket is lent to it for the time of the wait. The old value must
    // be put back before returning: Open closes a failed socket itself, and the destructor would
    // close it a second time.
    const int saved = fd_;
    fd_ = fd;
    const bool writable = Wait(POLLOUT, error);
    fd_ = saved;
    if (!writable) return false;
    // A socket also becomes writable when its connect fails; SO_ERROR tells the two apart.
    int soError = 0;
    socklen_t length = sizeof soError;
    getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length);
    if (soError != 0) {
      error = std::string("cannot connect (") + std::strerror(soError) + ")";
      return false;
    }
    return true;
  }

  bool Wait(short events, std::string& error) {
    for (;;) {
      if (cancel_ != nullptr && cancel_->load()) {
        error = "cancelled";
        return false;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
      if (left <= 0) {
        error = "timed out";
        return false;
      }
      pollfd p{fd_, events, 0};
      const int rc = poll(&p, 1, static_cast<int>(std::min<long long>(left, kCancelPollMs)));
      // An error or hang-up counts as ready too; the call that follows the wait then reports it. A
      // finished slice or an interrupted poll goes round again.
      if (rc > 0) return true;
      if (rc < 0 && errno != EINTR) {
        error = "the connection failed";
        return false;
      }
    }
  }

  Clock::time_point deadline_;
  const CancelFlag* cancel_;
  int fd_ = -1;
};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

struct Head {
  int status = 0;
  std::optional<size_t> contentLength;
  bool chunked = false;
};

bool ParseHead(std::string_view head, Head& out, std::string& error) {
  // Set up front for every early return below.
  error = "a malformed answer";
  const size_t lineEnd = head.find("\r\n");
  const std::string_view statusLine = head.substr(0, lineEnd);
  // In "HTTP/1.1 200" the space is at index 8 and the status at 9 to 11, which makes 12 characters
  // the shortest valid line.
  if (statusLine.rfind("HTTP/1.", 0) != 0 || statusLine.size() < 12 || statusLine[8] != ' ') return false;
  for (int i = 9; i < 12; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(statusLine[i]))) return false;
  }
  out.status = std::stoi(std::string(statusLine.substr(9, 3)));
  size_t at = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
  while (at < head.size()) {
    size_t end = head.find("\r\n", at);
    if (end == std::string_view::npos) end = head.size();
    const std::string_view line = head.substr(at, end - at);
    at = end + 2;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string name = Lower(std::string(line.substr(0, colon)));
    std::string value(line.substr(colon + 1));
    value.erase(0, value.find_first_not_of(" \t"));
    value.erase(value.find_last_not_of(" \t") + 1);
    if (name == "content-length") {
      // Eighteen digits fit into 64 bits, so stoull cannot throw.
      if (value.empty() || value.size() > 18 || !std::all_of(value.begin(), value.end(), ::isdigit)) return false;
      out.contentLength = std::stoull(value);
    } else if (name == "transfer-encoding") {
      out.chunked = Lower(value).find("chunked") != std::string::npos;
    }
  }
  // Has to be empty again, since Open leaves its text there and HttpGet takes a non-empty error
  // after Unchunk as malformed rather than incomplete.
  error.clear();
  return true;
}

// Decodes a complete chunked body; nothing while it is incomplete, `error` set when malformed.
std::optional<std::string> Unchunk(std::string_view raw, std::string& error) {
  // Starts from the beginning of the body on each call, so no state is kept between receives. "3",
  // "abc" and "0", each ended by a line break, give "abc"; without the "0" line the result is
  // nothing and more data is awaited.
  std::string body;
  size_t at = 0;
  for (;;) {
    const size_t lineEnd = raw.find("\r\n", at);
    if (lineEnd == std::string_view::npos) return std::nullopt;
    std::string sizeText(raw.substr(at, lineEnd - at));
    sizeText = sizeText.substr(0, sizeText.find(';'));
    // At most 15 hex digits stay below 2^60, so the conversion cannot throw and the sum with `at`
    // below cannot overflow.
    if (sizeText.empty() || sizeText.size() > 15 || !std::all_of(sizeText.begin(), sizeText.end(), ::isxdigit)) {
      error = "a malformed chunked answer";
      return std::nullopt;
    }
    const size_t size = std::stoull(sizeText, nullptr, 16);
    at = lineEnd + 2;
    if (size == 0) return body;  // trailers are not read
    if (raw.size() < at + size + 2) return std::nullopt;
    body.append(raw.substr(at, size));
    at += size + 2;
  }
}

}  // namespace

HttpResponse HttpGet(const std::string& url, const HttpOptions& options, const CancelFlag* cancel) {
  HttpResponse r;
  const auto parsed = ParseUrl(url, r.error);
  if (!parsed) return r;
  // One point in time for the whole exchange, not a limit per wait. A negative timeout counts as
  // zero.
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(std::max(0.0, options.timeoutSeconds)));
  Connection connection(deadline, cancel);
  if (!connection.Open(*parsed, r.error)) return r;
  // Asking the server to close marks the end of a body that has neither a length nor chunks.
  const std::string request = "GET " + parsed->path + " HTTP/1.1\r\nHost: " + parsed->host +
                              "\r\nAccept: */*\r\nConnection: close\r\n\r\n";
  if (!connection.SendAll(request, r.error)) return r;

  std::string data;
  size_t headEnd = std::string::npos;
  Head head;
  bool closed = false;
  for (;;) {
    if (headEnd == std::string::npos) {
      headEnd = data.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        if (!ParseHead(std::string_view(data).substr(0, headEnd), head, r.error)) return r;
        r.status = head.status;
        if (head.status >= 300 && head.status < 400) {
          r.error = "the server answered " + std::to_string(head.status) + " (a redirect, not followed)";
          return r;
        }
        if (head.status < 200 || head.status >= 300) {
          r.error = "the server answered " + std::to_string(head.status);
          return r;
        }
        if (head.contentLength && *head.contentLength > options.maxBodyBytes) {
          r.error = "the answer is larger than " + std::to_string(options.maxBodyBytes) + " bytes";
          return r;
        }
      } else if (data.size() > kMaxHeaderBytes) {
        r.error = "the answer's header is too long";
        return r;
      }
    }
    if (headEnd != std::string::npos) {
      // Taken anew in each pass, because Receive can move the string's memory.
      const std::string_view raw = std::string_view(data).substr(headEnd + 4);
      // Chunk sizes and line breaks take room, so raw chunked data may be longer: with a limit of
      // 1000 up to 6096 bytes pass here. The decoded body is held to the exact limit below.
      if (raw.size() > options.maxBodyBytes + (head.chunked ? options.maxBodyBytes + 4096 : 0)) {  // chunk framing
        r.error = "the answer is larger than " + std::to_string(options.maxBodyBytes) + " bytes";
        return r;
      }
      std::optional<std::string> body;
      // Chunked framing takes precedence over a Content-Length.
      if (head.chunked) {
        body = Unchunk(raw, r.error);
        if (!body && !r.error.empty()) return r;
      } else if (head.contentLength && raw.size() >= *head.contentLength) {
        body = std::string(raw.substr(0, *head.contentLength));
      } else if (!head.contentLength && closed) {
        body = std::string(raw);
      }
      if (body) {
        if (body->size() > options.maxBodyBytes) {
          r.error = "the answer is larger than " + std::to_string(options.maxBodyBytes) + " bytes";
          return r;
        }
        r.body = std::move(*body);
        r.ok = true;
        r.error.clear();
        return r;
      }
    }
    // Checked only after the attempt to finish the body, since the close itself can complete one
    // without a length.
    if (closed) {
      r.error = headEnd == std::string::npos ? "no answer" : "the answer was cut short";
      return r;
    }
    const ssize_t n = connection.Receive(data, r.error);
    if (n < 0) return r;
    closed = n == 0;
  }
}

// Owned jointly by the HttpRequest and its thread, so either may end first.
struct HttpRequest::State {
  CancelFlag cancel{false};
  std::atomic<bool> done{false};
  mutable std::mutex mutex;
  HttpResponse response;
};

std::shared_ptr<HttpRequest> HttpRequest::Start(const std::string& url, const HttpOptions& options) {
  auto state = std::make_shared<State>();
  std::thread([state, url, options] {
    HttpResponse response = HttpGet(url, options, &state->cancel);
    {
      std::lock_guard lock(state->mutex);
      state->response = std::move(response);
    }
    // Set after the response is stored, so whoever sees done as true reads the finished response.
    // Before that, response() gives a default one.
    state->done = true;
  }).detach();
  return std::shared_ptr<HttpRequest>(new HttpRequest(state));
}

HttpRequest::~HttpRequest() { Cancel(); }

bool HttpRequest::done() const { return state_->done.load(); }

HttpResponse HttpRequest::response() const {
  std::lock_guard lock(state_->mutex);
  return state_->response;
}

// Only raises the flag and does not wait; the thread stops at its next check in Wait. An answer
// that is already complete still stands.
void HttpRequest::Cancel() { state_->cancel = true; }

}  // namespace platform::net
