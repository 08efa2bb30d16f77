#include "platform/foundation/URLSession.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/JSON.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/RunLoop.h"
#include "tests/platform/net/Gate.h"
#include "tests/platform/net/SessionFixture.h"
#include "tests/platform/storage/StorageFixture.h"

namespace platform::testing {
namespace {

using URLSessionTest = SessionFixture;

// The log's lines while it lives.
struct CapturedLog {
  CapturedLog() {
    Log::setSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~CapturedLog() { Log::setSink({}); }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;
  mutable std::vector<std::string> lines;
};

// What the server saw of one request.
struct Received {
  std::string method;
  std::string body;
  httplib::Headers headers;
};

// A port that refuses connections: bound by us, then closed.
int closedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

TEST_F(URLSessionTest, PostPutsTheCallersExactHeadersAndBodyOnTheWire) {
  std::mutex mutex;
  std::vector<Received> received;
  server.http().Post("/form", [&](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex);
    received.push_back(
        {request.method, request.body, {request.headers.begin(), request.headers.end()}});
    response.set_content("{}", "application/json");
  });
  server.start();

  struct Case {
    const char* name;
    std::string contentType;
    std::string body;
  };
  const std::string form = "application/x-www-form-urlencoded";
  const std::vector<Case> cases = {
      {"empty body", form, ""},
      {"form body", form, "username=a%26b&password=%3D%2B%25+x&empty="},
      // Large enough that an HTTP client would otherwise ask for 100-continue and wait for it.
      // (The test server takes form bodies of 8 KiB at most, hence another type.)
      {"large body", "application/octet-stream", std::string(2 * 1024 * 1024, 'x')},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    received.clear();
    URLRequest request = post(server.url("/form"), testCase.body);
    request.setValue(testCase.contentType, "Content-Type");
    ASSERT_TRUE(fetchJSON(request).has_value());
    ASSERT_EQ(received.size(), 1u);
    const auto& seen = received.front();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, testCase.body);
    EXPECT_EQ(seen.headers.count("Content-Type"), 1u);
    EXPECT_EQ(seen.headers.find("Content-Type")->second, testCase.contentType);
    EXPECT_EQ(seen.headers.count("Content-Length"), 1u);
    EXPECT_EQ(seen.headers.find("Content-Length")->second, std::to_string(testCase.body.size()));
    EXPECT_EQ(seen.headers.count("Expect"), 0u);
    EXPECT_EQ(seen.headers.count("Transfer-Encoding"), 0u);
  }
}

TEST_F(URLSessionTest, AContentLengthThatDoesNotMatchTheBodyIsReplacedByTheRealOne) {
  std::string length;
  std::string body;
  server.http().Post("/form", [&](const httplib::Request& request, httplib::Response& response) {
    length = request.get_header_value("Content-Length");
    body = request.body;
    response.set_content("ok", "text/plain");
  });
  server.start();

  URLRequest request = post(server.url("/form"), "a=1");
  request.setValue("999", "Content-Length");
  ASSERT_TRUE(fetch(request).has_value());
  EXPECT_EQ(length, "3");
  EXPECT_EQ(body, "a=1");
}

TEST_F(URLSessionTest, JSONIsDeliveredForAnObjectOrArrayWhateverTheStatus) {
  struct Case {
    const char* path;
    int status;
    const char* contentType;
    std::string body;
    std::optional<Value> expected;
  };
  const std::string longText(URLSession::kInlineDecodeBytes, 'x');
  const std::vector<Case> cases = {
      {"/object", 200, "application/json", R"({"status":1,"name":"Lê"})",
       Value(Dictionary{{"status", 1}, {"name", "Lê"}})},
      {"/array", 200, "application/json", R"([1,"two",null])", Value(List{1, "two", Null{}})},
      {"/error", 500, "application/json", R"({"status":0,"message":"boom"})",
       Value(Dictionary{{"status", 0}, {"message", "boom"}})},
      {"/text", 200, "text/plain", "Service Unavailable", std::nullopt},
      {"/fragment", 200, "application/json", "42", std::nullopt},
      {"/empty", 200, "application/json", "", std::nullopt},
      {"/missing-json", 404, "text/html", "<h1>Not Found</h1>", std::nullopt},
      {"/long", 200, "application/json", R"([")" + longText + R"("])", Value(List{longText})},
  };
  for (const auto& testCase : cases) {
    server.http().Get(testCase.path, [&testCase](const httplib::Request&, httplib::Response& r) {
      r.status = testCase.status;
      r.set_content(testCase.body, testCase.contentType);
    });
  }
  server.start();

  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.path);
    EXPECT_EQ(fetchJSON(URLRequest(server.url(testCase.path))), testCase.expected);
  }
}

TEST_F(URLSessionTest, DataTaskDeliversStatusHeadersAndRawBody) {
  server.http().Get("/error", [](const httplib::Request&, httplib::Response& response) {
    response.status = 500;
    response.set_header("X-Trace", "abc");
    response.set_content("not json", "text/plain");
  });
  server.http().Get("/empty", [](const httplib::Request&, httplib::Response& response) {
    response.status = 204;
  });
  server.start();

  const auto failed = fetch(URLRequest(server.url("/error")));
  ASSERT_TRUE(failed.has_value());
  EXPECT_EQ(failed->statusCode(), 500);
  EXPECT_EQ(failed->data(), "not json");
  EXPECT_EQ(failed->valueForHTTPHeaderField("x-trace"), "abc");
  EXPECT_EQ(failed->valueForHTTPHeaderField("Content-Type"), "text/plain");
  EXPECT_EQ(failed->url(), server.url("/error"));

  // An empty body is still an answer; only the JSON reading of it is nothing.
  const auto empty = fetch(URLRequest(server.url("/empty")));
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->statusCode(), 204);
  EXPECT_EQ(empty->data(), "");
}

TEST_F(URLSessionTest, TransportFailuresDeliverNothingOnceOnTheMainQueue) {
  const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort()) + "/login";
  const std::vector<std::string> urls = {
      refused, "", "not a url", "ftp://127.0.0.1/file", "file:///etc/hostname", "http://",
  };
  for (const auto& url : urls) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(fetch(URLRequest(url)).has_value());
    EXPECT_FALSE(fetchJSON(post(url, "a=1")).has_value());
  }
}

TEST_F(URLSessionTest, AReplyHeldLongerThanTheTimeoutDeliversNothing) {
  auto gate = std::make_shared<Gate>();
  server.http().Post("/slow", [gate](const httplib::Request&, httplib::Response& response) {
    gate->wait();
    response.set_content("{}", "application/json");
  });
  server.start();

  URLRequest request = post(server.url("/slow"), "a=1");
  request.setTimeoutInterval(0.2);
  EXPECT_FALSE(fetchJSON(request).has_value());
  EXPECT_TRUE(gate->arrived());
  gate->open();
}

TEST_F(URLSessionTest, ASecondRequestReusesTheFirstOnesConnection) {
  server.http().Post("/login", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"({"status":1})", "application/json");
  });
  server.start();

  ASSERT_TRUE(fetchJSON(post(server.url("/login"), "a=1")).has_value());
  ASSERT_TRUE(fetchJSON(post(server.url("/login"), "a=2")).has_value());
  ASSERT_TRUE(fetch(URLRequest(server.url("/login"))).has_value());  // a 404 reply
  EXPECT_EQ(server.connectionCount(), 1u);
}

// "/redirect/<status>?to=<url>" answers with that redirect status and Location.
void serveRedirects(LoopbackServer& server) {
  const auto redirect = [](const httplib::Request& request, httplib::Response& response) {
    response.status = std::stoi(request.matches[1]);
    response.set_header("Location", request.get_param_value("to"));
  };
  server.http().Get(R"(/redirect/(\d+))", redirect);
  server.http().Post(R"(/redirect/(\d+))", redirect);
}

std::string redirectVia(const LoopbackServer& server, int status, const std::string& to) {
  return server.url("/redirect/" + std::to_string(status) +
                    "?to=" + PercentEncoding::formEncode(to));
}

class TrustedCertificateTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    tlsServer = std::make_unique<LoopbackServer>(identity);
    const auto hello = [](const httplib::Request&, httplib::Response& response) {
      response.set_content(R"({"secure":true})", "application/json");
    };
    tlsServer->http().Get("/hello", hello);
    tlsServer->http().Post("/hello", hello);
    serveRedirects(*tlsServer);
    tlsServer->start();
    identity.writePem(pemFile);
  }
  void TearDown() override {
    SessionFixture::TearDown();
    std::filesystem::remove(pemFile);
  }

  SelfSignedCertificate identity = SelfSignedCertificate::make();
  std::filesystem::path pemFile = std::filesystem::temp_directory_path() /
                                  ("orvek-net-test-" + std::to_string(::getpid()) + ".pem");
};

TEST_F(TrustedCertificateTest, ASelfSignedServerIsRefusedUnlessItsCertificateIsTrusted) {
  EXPECT_FALSE(fetchJSON(URLRequest(tlsServer->url("/hello"))).has_value());

  ASSERT_TRUE(session.setAdditionalTrustedCertificate(pemFile));
  const Value expected = Dictionary{{"secure", true}};
  EXPECT_EQ(fetchJSON(URLRequest(tlsServer->url("/hello"))), expected);
  EXPECT_EQ(fetchJSON(URLRequest(tlsServer->url("/hello"))), expected);

  // Forgetting the certificate also forgets the connections and TLS sessions made under it.
  ASSERT_TRUE(session.setAdditionalTrustedCertificate({}));
  EXPECT_FALSE(fetchJSON(URLRequest(tlsServer->url("/hello"))).has_value());
}

TEST_F(TrustedCertificateTest, ATrustedCertificateForAnotherHostIsRefused) {
  const auto otherIdentity = SelfSignedCertificate::make("DNS:other.invalid");
  LoopbackServer other(otherIdentity);
  other.http().Get("/hello", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("{}", "application/json");
  });
  other.start();
  otherIdentity.writePem(pemFile);
  ASSERT_TRUE(session.setAdditionalTrustedCertificate(pemFile));

  EXPECT_FALSE(fetchJSON(URLRequest(other.url("/hello"))).has_value());
  session.resetForTesting();  // no connection is left for the server to wait on
}

TEST_F(TrustedCertificateTest, ASecondHTTPSRequestReusesTheConnection) {
  ASSERT_TRUE(session.setAdditionalTrustedCertificate(pemFile));
  ASSERT_TRUE(fetchJSON(URLRequest(tlsServer->url("/hello"))).has_value());
  ASSERT_TRUE(fetchJSON(URLRequest(tlsServer->url("/hello"))).has_value());
  EXPECT_EQ(tlsServer->connectionCount(), 1u);
}

TEST_F(TrustedCertificateTest, AFileWithoutACertificateIsRefusedAndChangesNothing) {
  const auto notPem = pemFile.parent_path() / (pemFile.filename().string() + ".txt");
  std::ofstream(notPem) << "not a certificate";
  EXPECT_FALSE(session.setAdditionalTrustedCertificate(notPem));
  EXPECT_FALSE(session.setAdditionalTrustedCertificate(pemFile.string() + ".missing"));
  std::filesystem::remove(notPem);
  EXPECT_FALSE(fetchJSON(URLRequest(tlsServer->url("/hello"))).has_value());
}

TEST_F(TrustedCertificateTest, ARedirectNeverTakesAnHTTPSRequestDownToPlainHTTP) {
  // Answers as the real server would, and counts every connection that carries a request.
  LoopbackServer plain;
  const auto answer = [](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"({"status":1})", "application/json");
  };
  plain.http().Get("/login", answer);
  plain.http().Post("/login", answer);
  plain.start();
  serveRedirects(server);
  server.start();
  ASSERT_TRUE(session.setAdditionalTrustedCertificate(pemFile));

  const Value secure = Dictionary{{"secure", true}};
  for (const int status : {301, 302, 303, 307, 308}) {
    SCOPED_TRACE(status);
    // 307 and 308 would send the password again; the others would take plain text for the
    // server's answer.
    auto down = post(redirectVia(*tlsServer, status, plain.url("/login")), "password=secret");
    EXPECT_FALSE(fetchJSON(down).has_value());
    EXPECT_FALSE(fetch(down).has_value());
    // A caller that steps through redirects itself is handed the way down, and judges it by the
    // session's rule before it goes on.
    down.setFollowsRedirects(false);
    EXPECT_EQ(fetch(down).value_or(URLResponse()).redirectURL(), plain.url("/login"));
    EXPECT_FALSE(URLSession::allowsRedirect(tlsServer->url("/"), plain.url("/login")));

    auto across = post(redirectVia(*tlsServer, status, tlsServer->url("/hello")), "a=1");
    EXPECT_EQ(fetchJSON(across), secure);
    across.setFollowsRedirects(false);
    EXPECT_EQ(fetch(across).value_or(URLResponse()).redirectURL(), tlsServer->url("/hello"));
    EXPECT_TRUE(URLSession::allowsRedirect(tlsServer->url("/"), tlsServer->url("/hello")));
    const auto up = post(redirectVia(server, status, tlsServer->url("/hello")), "a=1");
    EXPECT_EQ(fetchJSON(up), secure);
  }
  EXPECT_EQ(plain.connectionCount(), 0u);
  session.resetForTesting();  // no connection is left for the plain server to wait on
}

TEST_F(URLSessionTest, RedirectsAreFollowedALimitedNumberOfTimesAndOnlyToHTTP) {
  const auto toFinal = [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("/final");
  };
  server.http().Get("/start", toFinal);
  server.http().Post("/start", toFinal);
  std::atomic<bool> finalSawBodyHeaders{false};
  server.http().Get("/final", [&](const httplib::Request& request, httplib::Response& response) {
    finalSawBodyHeaders = finalSawBodyHeaders || request.has_header("Content-Length");
    response.set_header("X-Final", "yes");
    response.set_content(R"({"at":"final"})", "application/json");
  });
  server.http().Get("/loop", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("/loop");
  });
  server.http().Get("/elsewhere", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("file:///etc/hostname");
  });
  server.start();

  const auto followed = fetch(URLRequest(server.url("/start")));
  ASSERT_TRUE(followed.has_value());
  EXPECT_EQ(followed->statusCode(), 200);
  EXPECT_EQ(followed->url(), server.url("/final"));
  EXPECT_EQ(followed->valueForHTTPHeaderField("X-Final"), "yes");
  EXPECT_EQ(followed->valueForHTTPHeaderField("Location"), std::nullopt);
  EXPECT_EQ(followed->data(), R"({"at":"final"})");

  // A POST redirected with 302 goes on as a GET, without the form's body or length.
  const auto posted = fetch(post(server.url("/start"), "a=1"));
  ASSERT_TRUE(posted.has_value());
  EXPECT_EQ(posted->data(), R"({"at":"final"})");
  EXPECT_FALSE(finalSawBodyHeaders);

  EXPECT_FALSE(fetch(URLRequest(server.url("/loop"))).has_value());
  EXPECT_FALSE(fetch(URLRequest(server.url("/elsewhere"))).has_value());
}

TEST_F(URLSessionTest, ARequestThatDoesNotFollowRedirectsIsAnsweredWithTheRedirect) {
  server.http().Get("/start", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("/final?step=2#top");
  });
  server.http().Get("/final", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("done", "text/plain");
  });
  serveRedirects(server);
  server.start();
  const auto stepping = [](std::string url) {
    URLRequest request(std::move(url));
    request.setFollowsRedirects(false);
    return request;
  };

  const auto hop = fetch(stepping(server.url("/start")));
  ASSERT_TRUE(hop.has_value());
  EXPECT_EQ(hop->statusCode(), 302);
  EXPECT_EQ(hop->url(), server.url("/start"));
  EXPECT_EQ(hop->valueForHTTPHeaderField("Location"), "/final?step=2#top");
  EXPECT_EQ(hop->redirectURL(), server.url("/final?step=2#top"));

  const auto page = fetch(stepping(server.url("/final")));
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->data(), "done");
  EXPECT_EQ(page->redirectURL(), "");

  // Any well-formed address is handed back, one the session would not follow included: the
  // caller may act on it (an app's own scheme carrying a sign-in code) or refuse it.
  const struct {
    std::string location;
    std::string redirect;
  } targets[] = {
      {"fb1234://authorize/?code=C-1&state=s#_=_", "fb1234://authorize/?code=C-1&state=s#_=_"},
      {"file:///etc/hostname", "file:///etc/hostname"},
      {"https://id.example/next?a=1", "https://id.example/next?a=1"},
      {"/final?step=3", server.url("/final?step=3")},
  };
  for (const auto& target : targets) {
    SCOPED_TRACE(target.location);
    const auto handed = fetch(stepping(redirectVia(server, 302, target.location)));
    ASSERT_TRUE(handed.has_value());
    EXPECT_EQ(handed->statusCode(), 302);
    EXPECT_EQ(handed->redirectURL(), target.redirect);
  }
  // One that is no URL at all is no answer.
  EXPECT_FALSE(fetch(stepping(redirectVia(server, 302, "http://[::1/"))).has_value());

  // The option belongs to its request: the next one on the same connection follows again.
  const auto followed = fetch(URLRequest(server.url("/start")));
  ASSERT_TRUE(followed.has_value());
  EXPECT_EQ(followed->data(), "done");
  EXPECT_EQ(followed->redirectURL(), "");
  EXPECT_EQ(server.connectionCount(), 1u);
}

TEST_F(URLSessionTest, AReplyOverTheLimitIsCutOffAndDeliversNothing) {
  constexpr std::size_t kLimit = 64 * 1024;
  URLSessionConfiguration configuration;
  configuration.maximumReplyBytes = kLimit;
  session.setConfiguration(configuration);

  // A reply over the limit sends one byte too many, then holds the rest back until the test has
  // its answer: the session must stop reading, not wait for the end.
  auto rest = std::make_shared<Gate>();
  struct Case {
    const char* path;
    bool lengthAnnounced;
    std::size_t bytes;
  };
  const std::vector<Case> cases = {
      {"/announced-at-limit", true, kLimit},
      {"/unannounced-at-limit", false, kLimit},
      {"/announced-over-limit", true, kLimit + 1},
      {"/unannounced-over-limit", false, kLimit + 1},
  };
  for (const auto& testCase : cases) {
    const std::string part(testCase.bytes, 'x');
    const bool over = testCase.bytes > kLimit;
    if (testCase.lengthAnnounced) {
      server.http().Get(testCase.path, [=](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(over ? 4 * kLimit : kLimit, "application/octet-stream",
                                      [=](std::size_t, std::size_t, httplib::DataSink& sink) {
                                        sink.write(part.data(), part.size());
                                        if (over) {
                                          rest->wait();
                                        }
                                        return !over;
                                      });
      });
    } else {
      server.http().Get(testCase.path, [=](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("application/octet-stream",
                                              [=](std::size_t, httplib::DataSink& sink) {
                                                sink.write(part.data(), part.size());
                                                if (over) {
                                                  rest->wait();
                                                }
                                                sink.done();
                                                return true;
                                              });
      });
    }
  }
  const std::string overDefault(URLSessionConfiguration::kDefaultMaximumReplyBytes + 1, 'x');
  server.http().Get("/over-default-limit", [&](const httplib::Request&, httplib::Response& r) {
    r.set_content(overDefault, "application/octet-stream");
  });
  server.start();

  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.path);
    const auto reply = fetch(URLRequest(server.url(testCase.path)));
    if (testCase.bytes > kLimit) {
      EXPECT_FALSE(reply.has_value());
    } else {
      ASSERT_TRUE(reply.has_value());
      EXPECT_EQ(reply->data().size(), kLimit);
    }
  }
  rest->open();

  session.setConfiguration(URLSessionConfiguration());
  EXPECT_FALSE(fetch(URLRequest(server.url("/over-default-limit"))).has_value());
}

TEST_F(URLSessionTest, ALargeReplyBeingDecodedHoldsUpNoOtherRequest) {
  const std::string longText(URLSession::kInlineDecodeBytes, 'x');
  server.http().Get("/large", [&](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"([")" + longText + R"("])", "application/json");
  });
  server.http().Get("/small", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"({"small":true})", "application/json");
  });
  server.start();

  auto decoding = std::make_shared<Gate>();
  bool largeDone = false;
  std::optional<Value> largeReply;
  session.decodingTask(
      URLRequest(server.url("/large")),
      [decoding](const URLResponse& response) {
        decoding->wait();
        return JSON::parse(response.data());
      },
      [&](std::optional<Value> value) {
        largeDone = true;
        largeReply = std::move(value);
      });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return decoding->arrived(); }, 10.0));

  // The large reply is held in the middle of its decoding while another request goes through.
  const Value small = Dictionary{{"small", true}};
  EXPECT_EQ(fetchJSON(URLRequest(server.url("/small"))), small);
  EXPECT_FALSE(largeDone);

  decoding->open();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return largeDone; }, 10.0));
  EXPECT_EQ(largeReply, Value(List{longText}));
}

// The decode's cost, not the body's size, says where it runs: a few bytes that declare a large
// picture are decoded where they hold up no other request.
TEST_F(URLSessionTest, ACostlyDecodeOfASmallReplyHoldsUpNoOtherRequest) {
  server.http().Get("/tiny", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("[1]", "application/json");
  });
  server.http().Get("/small", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"({"small":true})", "application/json");
  });
  server.start();

  auto decoding = std::make_shared<Gate>();
  bool tinyDone = false;
  session.decodingTask(
      URLRequest(server.url("/tiny")),
      [decoding](const URLResponse& response) {
        decoding->wait();
        return JSON::parse(response.data());
      },
      [&](std::optional<Value> value) {
        tinyDone = true;
        EXPECT_EQ(value, Value(List{1}));
      },
      [](const URLResponse&) { return std::uint64_t{URLSession::kInlineDecodeBytes} + 1; });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return decoding->arrived(); }, 10.0));

  EXPECT_EQ(fetchJSON(URLRequest(server.url("/small"))), Value(Dictionary{{"small", true}}));
  EXPECT_FALSE(tinyDone);
  decoding->open();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return tinyDone; }, 10.0));
}

// A decoder that throws (the game's, or a picture too large for the memory left) gives nothing,
// as a reply that cannot be decoded does, on the transfer thread and on a decoder thread alike;
// the session goes on serving.
TEST_F(URLSessionTest, ADecoderThatThrowsGivesNothingAndEndsNothingElse) {
  const std::string large(URLSession::kInlineDecodeBytes + 1, 'x');
  server.http().Get("/small", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("{}", "application/json");
  });
  server.http().Get("/large", [&large](const httplib::Request&, httplib::Response& response) {
    response.set_content(large, "text/plain");
  });
  server.start();
  const CapturedLog log;
  std::vector<std::string>& lines = log.lines;

  const struct {
    const char* name;
    const char* path;
    std::function<void()> toss;
    const char* logged;
  } cases[] = {
      {"an error on the transfer thread", "/small",
       [] { throw std::runtime_error("no \"name\" in the reply"); },
       "/small failed: no \"name\" in the reply"},
      {"out of memory on a decoder thread", "/large", [] { throw std::bad_alloc(); },
       "/large failed: std::bad_alloc"},
      {"something that is no exception", "/small", [] { throw 42; }, "/small failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    int calls = 0;
    std::optional<Value> reply = Value("unset");
    session.decodingTask(
        URLRequest(server.url(c.path)),
        [&c](const URLResponse&) -> std::optional<Value> {
          c.toss();
          return Value("decoded");
        },
        [&](std::optional<Value> value) {
          ++calls;
          reply = std::move(value);
        });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return calls > 0; }, 10.0));
    drainWorker();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reply, std::nullopt);
    const auto said = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.starts_with("URLSession: decoding the reply of http://127.0.0.1:");
    });
    ASSERT_NE(said, lines.end()) << ::testing::PrintToString(lines);
    EXPECT_TRUE(said->ends_with(c.logged)) << *said;
    EXPECT_EQ(fetchJSON(URLRequest(server.url("/small"))), Value(Dictionary{}));
  }
}

TEST_F(URLSessionTest, RequestsStartedFromManyThreadsEachCompleteOnceOnTheMainThread) {
  server.http().Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
    response.set_content(R"({"echo":")" + request.body + R"("})", "application/json");
  });
  server.start();

  constexpr int kThreads = 4;
  constexpr int kPerThread = 5;
  std::map<std::string, int> calls;
  std::atomic<int> offMainThread{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        const std::string id = std::to_string(t) + "-" + std::to_string(i);
        session.jsonTask(post(server.url("/echo"), id), [&, id](std::optional<Value> reply) {
          if (std::this_thread::get_id() != mainThread) {
            ++offMainThread;
          }
          ++calls[reply ? (*reply)["echo"].textOrEmpty() : "nothing for " + id];
        });
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] { return calls.size() == static_cast<std::size_t>(kThreads * kPerThread); }, 10.0));
  drainWorker();
  EXPECT_EQ(offMainThread, 0);
  for (const auto& [id, count] : calls) {
    EXPECT_EQ(count, 1) << id;
    EXPECT_EQ(id.find("nothing"), std::string::npos) << id;
  }
}

TEST_F(URLSessionTest, ResetEndsRequestsInFlightWithNothing) {
  auto gate = std::make_shared<Gate>();
  server.http().Get("/held", [gate](const httplib::Request&, httplib::Response& response) {
    gate->wait();
    response.set_content("{}", "application/json");
  });
  server.start();

  int calls = 0;
  std::optional<Value> reply = Value("unset");
  session.jsonTask(URLRequest(server.url("/held")), [&](std::optional<Value> value) {
    ++calls;
    reply = std::move(value);
  });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return gate->arrived(); }, 10.0));
  session.resetForTesting();
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(reply.has_value());
  gate->open();
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) {
    all += line + "\n";
  }
  return all;
}

TEST_F(TrustedCertificateTest, ARequestWithoutAnAnswerLogsWhyButNeverItsQueryOrBody) {
  auto gate = std::make_shared<Gate>();
  server.http().Post("/slow", [gate](const httplib::Request&, httplib::Response& response) {
    gate->wait();
    response.set_content("{}", "application/json");
  });
  server.http().Post("/page", [](const httplib::Request&, httplib::Response& response) {
    response.status = 502;
    response.set_content("<html>Bad gateway</html>", "text/html");
  });
  server.http().Post("/big", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(std::string(2048, 'x'), "application/json");
  });
  server.start();
  URLSessionConfiguration configuration;
  configuration.maximumReplyBytes = 1024;
  session.setConfiguration(configuration);

  struct Case {
    const char* name;
    std::string url;
    double timeout;
    // What the log must say, and the address it names (scheme, host, port and path only).
    std::string reason;
    std::string address;
  };
  const std::string refusedBase = "http://127.0.0.1:" + std::to_string(closedPort());
  const std::vector<Case> cases = {
      {"refused", refusedBase + "/login", 10.0, "refused", refusedBase + "/login"},
      {"timed out", server.url("/slow"), 0.2, "timed out", server.url("/slow")},
      {"certificate not trusted", tlsServer->url("/hello"), 10.0, "certificate",
       tlsServer->url("/hello")},
      {"reply too large", server.url("/big"), 10.0, "larger than 1024 bytes", server.url("/big")},
      {"not JSON", server.url("/page"), 10.0, "(status 502, 24 bytes) is not JSON",
       server.url("/page")},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const LogCapture log;
    URLRequest request =
        post(testCase.url + "?app_secret=QUERYSECRET#FRAGMENTSECRET", "password=BODYSECRET");
    request.setTimeoutInterval(testCase.timeout);
    EXPECT_FALSE(fetchJSON(request).has_value());
    const std::string lines = joined(log.lines());
    EXPECT_NE(lines.find(testCase.reason), std::string::npos) << lines;
    EXPECT_NE(lines.find(testCase.address), std::string::npos) << lines;
    for (const char* secret : {"QUERYSECRET", "FRAGMENTSECRET", "BODYSECRET"}) {
      EXPECT_EQ(lines.find(secret), std::string::npos) << lines;
    }
  }
  gate->open();

  // The user part of an address may hold a password.
  const LogCapture log;
  EXPECT_FALSE(
      fetch(URLRequest("http://player:USERSECRET@127.0.0.1:" + std::to_string(closedPort()) + "/x"))
          .has_value());
  const std::string lines = joined(log.lines());
  EXPECT_NE(lines.find("got no reply"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("USERSECRET"), std::string::npos) << lines;
}

}  // namespace
}  // namespace platform::testing
