#include "http_test_support.h"
#include "peers/peer_process.h"

#include <QEventLoop>
#include <gtest/gtest.h>

// The client against scripted servers on loopback, for the answers and
// misbehaviour a real server does not give on demand.

namespace statvane::test {
namespace {

using namespace std::chrono;

class HttpCliScripted : public ::testing::Test {
  protected:
    HttpCliScripted() {
        client.setHostLookup(names.lookup());
        client.setTimeoutMs(10000);
    }

    // Sends a request to a server answering `reply`; expects it to succeed.
    void expectSuccess(const std::string& url, const QByteArray& reply) {
        ScriptedServer server(replyWith(reply));
        client.setURL(url.empty() ? localUrl(server.port()) : url);
        const auto error = requestHead(client);
        EXPECT_FALSE(error) << error->what();
    }

    LoopbackNames names;
    THttpCli client;
};

struct ReplyCase {
    const char* name;
    QByteArray reply;
    int status;
    std::int64_t length;
    std::string type;
    std::vector<std::string> header;
};

TEST_F(HttpCliScripted, ReadsTheResponseHeader) {
    const ReplyCase cases[] = {
        {"without length",
         "HTTP/1.0 200 OK\r\nContent-Type: Text/Plain\r\n\r\n",
         200,
         -1,
         "text/plain",
         {"HTTP/1.0 200 OK", "Content-Type: Text/Plain"}},
        {"bare line feeds, body sent anyway",
         "HTTP/1.1 200 OK\nServer: scripted\nContent-Length: 1234\n\n<HTML>body</HTML>\n",
         200,
         1234,
         "",
         {"HTTP/1.1 200 OK", "Server: scripted", "Content-Length: 1234"}},
        {"no header at all", "<html><body>no header</body></html>\r\n", 0, -1, "", {}},
        {"closed inside the header",
         "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n",
         200,
         5,
         "",
         {"HTTP/1.0 200 OK", "Content-Length: 5"}},
    };
    for (const ReplyCase& c : cases) {
        ScriptedServer server(replyWith(c.reply));
        client.setURL(localUrl(server.port(), "/page.html"));
        const auto error = requestHead(client);
        EXPECT_FALSE(error) << c.name << ": " << error->what();
        EXPECT_EQ(client.ResponseStatus(), c.status) << c.name;
        EXPECT_EQ(client.ResponseLength(), c.length) << c.name;
        EXPECT_EQ(client.ResponseType(), c.type) << c.name;
        EXPECT_EQ(client.ResponseHeader(), c.header) << c.name;
        EXPECT_EQ(client.CurrentAddress(), localUrl(server.port(), "/page.html")) << c.name;
    }
}

TEST_F(HttpCliScripted, AnswerEndsWithHeaderWhileServerKeepsConnection) {
    ScriptedServer server([](QTcpSocket& connection, ScriptedServer&) {
        ScriptedServer::onLines(connection, [&connection](const QByteArray& line) {
            if (line.isEmpty())
                connection.write("HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n");
        });
    });
    client.setURL(localUrl(server.port()));
    const auto error = requestHead(client);
    EXPECT_FALSE(error) << error->what();
    EXPECT_EQ(client.ResponseLength(), 12);
}

struct FailureCase {
    const char* name;
    QByteArray reply;
    int status;
    std::string reason;
    std::vector<std::string> header;
};

TEST_F(HttpCliScripted, RaisesOnErrorStatusAndBadAnswers) {
    const std::string longLine = "X-Padding: " + std::string(9000, 'a');
    const FailureCase cases[] = {
        {"not found",
         "HTTP/1.1 404 Not Found\r\nContent-Length: 10\r\n\r\n",
         404,
         "Not Found",
         {"HTTP/1.1 404 Not Found"}},
        {"server error",
         "HTTP/1.0 503 Service Unavailable\r\n\r\n",
         503,
         "Service Unavailable",
         {"HTTP/1.0 503 Service Unavailable"}},
        {"line too long",
         QByteArray("HTTP/1.0 200 OK\r\n") + longLine.c_str() + "\r\n\r\n",
         404,
         "HTTP line too long",
         {"HTTP/1.0 200 OK"}},
        {"closed at once", "", 404, "connection closed without a response", {}},
    };
    for (const FailureCase& c : cases) {
        ScriptedServer server(replyWith(c.reply));
        client.setURL(localUrl(server.port()));
        const auto error = requestHead(client);
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->ResponseStatus(), c.status) << c.name;
        EXPECT_EQ(error->ResponseReason(), c.reason) << c.name;
        EXPECT_EQ(client.ResponseStatus(), c.status) << c.name;
        EXPECT_EQ(client.ResponseReason(), c.reason) << c.name;
        EXPECT_EQ(client.ResponseHeader(), c.header) << c.name;
    }
}

struct HostileCase {
    const char* name;
    ScriptedServer::Script script;
};

// However short its lines, a header is bounded as a whole: the request fails
// once the header grows past the bound, without waiting for more.
TEST_F(HttpCliScripted, HeaderBeyondItsBoundsFailsTheRequest) {
    const HostileCase cases[] = {
        {"4 KiB lines without end", endlessHeader()},
        {"100,000 short lines", replyWith("HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n" +
                                          QByteArray("X: y\r\n").repeated(100000) + "\r\n")},
    };
    client.setTimeoutMs(5000);
    for (const HostileCase& c : cases) {
        ScriptedServer server(c.script);
        client.setURL(localUrl(server.port()));
        const auto error = requestHead(client);
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->ResponseStatus(), 404) << c.name;
        EXPECT_EQ(error->ResponseReason(), "HTTP header too long") << c.name;
        EXPECT_LE(client.ResponseHeader().size(), HttpLineReader::maxHeaderLines) << c.name;
    }
}

// Memory that runs out inside a socket notification (here in the look-up of
// a redirection's host, made from the notification that brought the header)
// ends the request and never goes through Qt's event loop: RequestHead()
// raises it, a StartHead() caller is told, and the client serves the next
// request.
TEST_F(HttpCliScripted, RunningOutOfMemoryInANotificationEndsTheRequest) {
    ScriptedServer server(replyByPath({
        {"/away", "HTTP/1.0 302 Found\r\nLocation: http://full.test/\r\n\r\n"},
        {"/here", "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\n"},
    }));
    client.setHostLookup([](const QString&, HostLookupDone) { throw std::bad_alloc(); });
    const QtMessages qt;
    client.setURL(localUrl(server.port(), "/away"));
    EXPECT_THROW(client.RequestHead(), std::bad_alloc);

    QEventLoop wait;
    client.StartHead([&wait] { wait.quit(); });
    wait.exec();
    EXPECT_TRUE(client.OutOfMemory());
    EXPECT_EQ(client.ResponseStatus(), 404);

    client.setURL(localUrl(server.port(), "/here"));
    const auto error = requestHead(client);
    EXPECT_FALSE(error) << error->what();
    EXPECT_FALSE(client.OutOfMemory());
    EXPECT_EQ(client.ResponseLength(), 3);
    EXPECT_TRUE(qt.logged().isEmpty()) << qt.logged().join("\n").toStdString();
}

struct RequestCase {
    const char* name;
    // Configures the client for a server at "127.0.0.1:port".
    std::function<void(THttpCli&, const std::string& server)> configure;
    std::string expected;
};

const std::string acceptLine =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n";
const std::string agentLine = "User-Agent: Statvane 1.0\r\n";

TEST_F(HttpCliScripted, SendsTheRequestLinesInOrder) {
    const RequestCase cases[] = {
        {"defaults",
         [](THttpCli& c, const std::string& s) { c.setURL("http://" + s + "/d/a.html"); },
         "HEAD /d/a.html HTTP/1.0\r\n" + acceptLine + agentLine + "Host: 127.0.0.1\r\n\r\n"},
        {"no path", [](THttpCli& c, const std::string& s) { c.setURL("http://" + s); },
         "HEAD / HTTP/1.0\r\n" + acceptLine + agentLine + "Host: 127.0.0.1\r\n\r\n"},
        {"every header",
         [](THttpCli& c, const std::string& s) {
             c.setURL("http://joe:secret@" + s + "/p");
             c.setSender("joe@example.com");
             c.setReference("http://ref.test/");
             c.setNoCache(true);
             c.setModifiedSince(sys_days(1994y / November / 6) + 8h + 49min + 37s);
             c.setCookie("a=1");
             c.setProxyUsername("proxy user without a proxy");
         },
         "HEAD /p HTTP/1.0\r\nFrom: joe@example.com\r\n" + acceptLine +
             "Referer: http://ref.test/\r\n" + agentLine +
             "Host: 127.0.0.1\r\nPragma: no-cache\r\n"
             "If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
             "Authorization: Basic am9lOnNlY3JldA==\r\nCookie: a=1\r\n\r\n"},
        {"empty values left out",
         [](THttpCli& c, const std::string& s) {
             c.setURL("http://joe@" + s + "/");
             c.setAgent("");
             c.setAccept("");
         },
         "HEAD / HTTP/1.0\r\nHost: 127.0.0.1\r\nAuthorization: Basic am9lOg==\r\n\r\n"},
        {"proxy with user",
         [](THttpCli& c, const std::string& s) {
             c.setURL("http://pages.test/x?y=1");
             c.setProxy(s);
             c.setProxyPort("1");
             c.setProxyUsername("user");
             c.setProxyPassword("password");
         },
         "HEAD http://pages.test/x?y=1 HTTP/1.0\r\n" + acceptLine + agentLine +
             "Host: pages.test\r\nProxy-Authorization: Basic dXNlcjpwYXNzd29yZA==\r\n\r\n"},
        {"proxy at proxy port, without user",
         [](THttpCli& c, const std::string& s) {
             c.setURL("site.test:8080");
             c.setProxy("127.0.0.1");
             c.setProxyPort(s.substr(s.find(':') + 1));
         },
         "HEAD http://site.test:8080/ HTTP/1.0\r\n" + acceptLine + agentLine +
             "Host: site.test\r\n\r\n"},
    };
    for (const RequestCase& c : cases) {
        THttpCli fresh;
        fresh.setHostLookup(names.lookup());
        ScriptedServer server(replyWith("HTTP/1.0 200 OK\r\n\r\n"));
        c.configure(fresh, "127.0.0.1:" + std::to_string(server.port()));
        const auto error = requestHead(fresh);
        EXPECT_FALSE(error) << c.name << ": " << error->what();
        EXPECT_EQ(server.received().toStdString(), c.expected) << c.name;
    }
    // Through a proxy the site's name is the proxy's business.
    EXPECT_TRUE(names.asked().isEmpty()) << names.asked().join(",").toStdString();
}

TEST_F(HttpCliScripted, FollowsRelativeRedirectionOnSameServer) {
    ScriptedServer server(replyByPath({
        {"/old", "HTTP/1.0 302 Found\r\nLocation: /new\r\nContent-Length: 5\r\n\r\n"},
        {"/new", "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n"},
    }));
    client.setURL(localUrl(server.port(), "/old"));
    const auto error = requestHead(client);
    ASSERT_FALSE(error) << error->what();
    EXPECT_EQ(server.connectionCount(), 2);
    EXPECT_TRUE(server.received().contains("HEAD /new HTTP/1.0\r\n"));
    EXPECT_EQ(client.CurrentAddress(), localUrl(server.port(), "/new"));
    // The results are the final response's, not the redirection's.
    EXPECT_EQ(client.ResponseStatus(), 200);
    EXPECT_EQ(client.ResponseLength(), -1);
    EXPECT_EQ(client.ResponseHeader(),
              (std::vector<std::string>{"HTTP/1.0 200 OK", "Content-Type: text/html"}));
}

TEST_F(HttpCliScripted, FollowsAbsoluteRedirectionToAnotherServer) {
    ScriptedServer target(replyWith("HTTP/1.0 200 OK\r\nContent-Length: 7\r\n\r\n"));
    const std::string there = "http://other.test:" + std::to_string(target.port()) + "/there";
    ScriptedServer first(
        replyWith("HTTP/1.0 301 Moved\r\nLocation: " + QByteArray(there.c_str()) + "\r\n\r\n"));
    client.setURL(localUrl(first.port(), "/start"));
    const auto error = requestHead(client);
    ASSERT_FALSE(error) << error->what();
    EXPECT_TRUE(target.received().startsWith("HEAD /there HTTP/1.0\r\n"));
    EXPECT_TRUE(target.received().contains("\r\nHost: other.test\r\n"));
    EXPECT_EQ(names.asked(), QStringList{"other.test"});
    EXPECT_EQ(client.CurrentAddress(), there);
    EXPECT_EQ(client.ResponseLength(), 7);
}

TEST_F(HttpCliScripted, RedirectionThroughProxyAsksForWholeAddress) {
    ScriptedServer proxy(replyByPath({
        {"http://pages.test/old", "HTTP/1.0 302 Found\r\nLocation: /new\r\n\r\n"},
        {"http://pages.test/new", "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\n"},
    }));
    client.setURL("http://pages.test/old");
    client.setProxy("127.0.0.1:" + std::to_string(proxy.port()));
    const auto error = requestHead(client);
    ASSERT_FALSE(error) << error->what();
    EXPECT_EQ(proxy.connectionCount(), 2);
    EXPECT_TRUE(proxy.received().contains("HEAD http://pages.test/new HTTP/1.0\r\n"));
    EXPECT_EQ(client.CurrentAddress(), "http://pages.test/new");
    EXPECT_EQ(client.ResponseLength(), 3);
}

TEST_F(HttpCliScripted, RedirectionLoopEnds) {
    ScriptedServer server(replyWith("HTTP/1.0 302 Found\r\nLocation: /loop\r\n\r\n"));
    client.setURL(localUrl(server.port(), "/loop"));
    const auto error = requestHead(client);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ResponseStatus(), 404);
    EXPECT_EQ(error->ResponseReason(), "too many redirections");
    EXPECT_EQ(server.connectionCount(), 1 + THttpCli::maxRedirections);
}

struct UnreachableCase {
    const char* name;
    std::function<void(THttpCli&)> configure;
    std::string reason; // the reason's beginning
    QStringList asked;
};

TEST_F(HttpCliScripted, UnreachableServerFailsWith404) {
    const UnreachableCase cases[] = {
        {"refused",
         [](THttpCli& c) { c.setURL(localUrl(freeLoopbackPort())); },
         "can't connect: Connection refused (Error #",
         {}},
        {"unknown name", [](THttpCli& c) { c.setURL("http://nowhere.test/a"); },
         "can't resolve hostname to IP address", QStringList{"nowhere.test"}},
        {"no host",
         [](THttpCli& c) { c.setURL("/index.html"); },
         "can't resolve hostname to IP address",
         {}},
        {"proxy without port",
         [](THttpCli& c) {
             c.setURL("http://pages.test/");
             c.setProxy("pages.test");
             c.setProxyPort("");
         },
         "can't connect: no port given for the proxy",
         {}},
        {"invalid port",
         [](THttpCli& c) { c.setURL("http://127.0.0.1:99999/"); },
         "can't connect: invalid port 99999",
         {}},
        {"name never resolves",
         [](THttpCli& c) {
             c.setURL("http://silent.test/");
             c.setTimeoutMs(300);
         },
         "request timed out", QStringList{"silent.test"}},
    };
    for (const UnreachableCase& c : cases) {
        LoopbackNames caseNames;
        THttpCli fresh;
        fresh.setHostLookup(caseNames.lookup());
        c.configure(fresh);
        const auto error = requestHead(fresh);
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->ResponseStatus(), 404) << c.name;
        EXPECT_TRUE(error->ResponseReason().starts_with(c.reason))
            << c.name << ": " << error->ResponseReason();
        EXPECT_EQ(caseNames.asked(), c.asked) << c.name;
    }
}

TEST_F(HttpCliScripted, SilentServerTimesOutAndClientServesAgain) {
    ScriptedServer silent([](QTcpSocket&, ScriptedServer&) {});
    client.setTimeoutMs(300);
    client.setURL(localUrl(silent.port()));
    const auto error = requestHead(client);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ResponseStatus(), 404);
    EXPECT_EQ(error->ResponseReason(), "request timed out");

    expectSuccess("", "HTTP/1.0 200 OK\r\n\r\n");
}

TEST_F(HttpCliScripted, CancelCheckEndsWaitingRequest) {
    ScriptedServer silent([](QTcpSocket&, ScriptedServer&) {});
    client.setCancelCheck([&silent] { return silent.connectionCount() > 0; });
    client.setURL(localUrl(silent.port()));
    const auto error = requestHead(client);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ResponseStatus(), 404);
    EXPECT_EQ(error->ResponseReason(), "request cancelled");

    client.setCancelCheck({});
    expectSuccess("", "HTTP/1.0 200 OK\r\n\r\n");
}

TEST_F(HttpCliScripted, AbortFromEventHandlerEndsRequest) {
    ScriptedServer server([this](QTcpSocket& connection, ScriptedServer&) {
        ScriptedServer::onLines(connection, [this](const QByteArray& line) {
            if (line.isEmpty())
                client.Abort();
        });
    });
    client.setURL(localUrl(server.port()));
    const auto error = requestHead(client);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ResponseStatus(), 404);
    EXPECT_EQ(error->ResponseReason(), "request cancelled");
    client.Abort(); // nothing runs: no effect

    expectSuccess("", "HTTP/1.0 200 OK\r\n\r\n");
}

TEST_F(HttpCliScripted, SecondRequestWhileOneRunsIsRefused) {
    std::optional<EHttpException> busy;
    ScriptedServer server([this, &busy](QTcpSocket& connection, ScriptedServer&) {
        ScriptedServer::onLines(connection, [this, &busy, &connection](const QByteArray& line) {
            if (!line.isEmpty())
                return;
            busy = requestHead(client);
            connection.write("HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\n");
            connection.disconnectFromHost();
        });
    });
    client.setURL(localUrl(server.port()));
    const auto error = requestHead(client);
    EXPECT_FALSE(error) << error->what();
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->ResponseReason(), "HTTP component is busy");
    EXPECT_EQ(client.ResponseStatus(), 200);
    EXPECT_EQ(client.ResponseLength(), 9);
    EXPECT_EQ(server.connectionCount(), 1);
}

// `finished` comes from the event loop, also for a request that fails while
// it starts, and may start the next request.
TEST_F(HttpCliScripted, StartHeadReportsTheEndFromTheEventLoop) {
    ScriptedServer server(replyWith("HTTP/1.0 200 OK\r\nContent-Length: 7\r\n\r\n"));
    const std::string urls[] = {localUrl(server.port(), "/a"), "http://127.0.0.1:99999/",
                                localUrl(server.port(), "/c")};
    std::vector<std::string> log;
    QEventLoop wait;
    std::size_t next = 0;
    std::function<void()> startNext = [&] {
        client.setURL(urls[next]);
        client.StartHead([&] {
            log.push_back("ended " + std::to_string(client.ResponseStatus()) + " " +
                          std::to_string(client.ResponseLength()));
            if (++next < std::size(urls))
                startNext();
            else
                wait.quit();
        });
        log.push_back("started");
    };
    startNext();
    wait.exec();
    EXPECT_EQ(log, (std::vector<std::string>{"started", "ended 200 7", "started", "ended 404 -1",
                                             "started", "ended 200 7"}));
    EXPECT_EQ(server.connectionCount(), 2);
}

} // namespace
} // namespace statvane::test
