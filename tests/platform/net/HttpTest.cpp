// The game's HTTP GET against a local server: what it takes, what it refuses, and its one
// deadline for the whole exchange.
#include "platform/net/Http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/support/LocalHttpServer.h"

namespace {

using Answer = testing_support::LocalHttpServer::Answer;
using platform::net::HttpGet;
using platform::net::HttpOptions;

// Uses the steady clock, so a change of the system time during a test cannot distort the measured
// span.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(HttpGet, TakesCompleteAnswersAndRefusesTheRest) {
  testing_support::LocalHttpServer server;
  // The length matters: caps of 26 and 25 bytes below test the limit itself and one byte under it.
  const std::string body = "a body of twenty-six bytes";
  // The size cases run both plain and chunked because a chunked answer does not announce its total
  // length, so the cap has to hold while the body is being read.
  struct Case {
    const char* name;
    Answer answer;
    size_t cap;
    bool ok;
    const char* error;  // a part of the error text
  } cases[] = {
      {"plain", {.body = body}, 64, true, ""},
      {"chunked", {.body = body, .chunked = true}, 64, true, ""},
      {"empty", {.body = ""}, 64, true, ""},
      {"exactly the cap", {.body = body}, 26, true, ""},
      {"over the cap", {.body = body}, 25, false, "larger than 25 bytes"},
      {"chunked over the cap", {.body = body, .chunked = true}, 25, false, "larger than 25 bytes"},
      {"not found", {.status = 404, .body = "no"}, 64, false, "the server answered 404"},
      {"a redirect", {.status = 301, .location = "http://127.0.0.1:9/"}, 64, false, "a redirect, not followed"},
      {"a server error", {.status = 503}, 64, false, "the server answered 503"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Set("/x", c.answer);
    const auto r = HttpGet(server.Url("/x"), HttpOptions{5, c.cap});
    EXPECT_EQ(r.ok, c.ok) << r.error;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    if (c.ok) {
      EXPECT_EQ(r.body, c.answer.body);
      EXPECT_EQ(r.status, 200);
    } else {
      // A refused answer hands over no body at all, not even the short text sent with the 404 or
      // the part of a body that fitted under the cap.
      EXPECT_TRUE(r.body.empty());
    }
  }
}

TEST(HttpGet, OneDeadlineCoversTheWholeExchange) {
  testing_support::LocalHttpServer server;
  server.Set("/stall", {.stall = true});
  // Bytes keep arriving here, so a time limit that began anew with every read would not stop it;
  // one deadline for the whole exchange does.
  server.Set("/drip", {.body = std::string(100, 'x'), .drip = true});
  for (const char* path : {"/stall", "/drip"}) {
    SCOPED_TRACE(path);
    const auto start = std::chrono::steady_clock::now();
    const auto r = HttpGet(server.Url(path), HttpOptions{0.4, 1024});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "timed out");
    // Leaves 0.6 s beyond the 0.4 s deadline for a busy machine.
    EXPECT_LT(SecondsSince(start), 1.0);
  }
  // A request on its own worker gives up at once when cancelled.
  auto request = platform::net::HttpRequest::Start(server.Url("/stall"), HttpOptions{30, 1024});
  const auto start = std::chrono::steady_clock::now();
  request->Cancel();
  // Gives up after 5 s so that a cancel without effect fails the test instead of hanging it. The
  // request's own deadline is 30 s, so ending within half a second can only be the cancel's doing.
  while (!request->done() && SecondsSince(start) < 5) {
  }
  EXPECT_TRUE(request->done());
  EXPECT_LT(SecondsSince(start), 0.5);
  EXPECT_EQ(request->response().error, "cancelled");
}

TEST(HttpGet, RefusesWhatIsNoPlainHttpAddressAndSaysWhenNoOneAnswers) {
  // Two other schemes, a missing host, a space in the path, and a line break that would end the
  // request line and start a header of its own.
  for (const char* url : {"https://127.0.0.1/x", "ftp://127.0.0.1/", "http://", "http://127.0.0.1:80/a b",
                          "http://127.0.0.1/\r\nHost: elsewhere"}) {
    const auto r = HttpGet(url, HttpOptions{1, 64});
    EXPECT_FALSE(r.ok) << url;
    EXPECT_FALSE(r.error.empty()) << url;
  }
  std::string closed;
  {
    // Lives only to the end of this block: its address is copied out first, and afterwards the
    // server that answered there is gone.
    testing_support::LocalHttpServer gone;
    closed = gone.Url("/x");
  }
  const auto r = HttpGet(closed, HttpOptions{1, 64});
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("cannot connect"), std::string::npos) << r.error;
}

}  // namespace
