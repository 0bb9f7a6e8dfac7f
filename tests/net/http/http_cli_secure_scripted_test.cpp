#include "http_test_support.h"

#include <gtest/gtest.h>

// The client's secure requests against scripted servers and proxies on
// loopback: refused tunnels and handshakes that go wrong. Whatever happens,
// the request ends without waiting for its time-out and no HEAD request is
// ever sent in clear.

namespace statvane::test {
namespace {

const QByteArray proxyUserTunnel = "CONNECT pages.test:443 HTTP/1.0\r\nHost: pages.test:443\r\n"
                                   "Proxy-Authorization: Basic dXNlcjpwYXNzd29yZA==\r\n\r\n";

class HttpCliSecureScripted : public ::testing::Test {
  protected:
    HttpCliSecureScripted() {
        client.setHostLookup(names.lookup());
        client.setTimeoutMs(10000);
    }

    // Through a proxy at `port` to https://pages.test/page.html.
    void useProxy(quint16 port) {
        client.setURL("https://pages.test/page.html");
        client.setProxy("127.0.0.1:" + std::to_string(port));
        client.setProxyUsername("user");
        client.setProxyPassword("password");
    }

    LoopbackNames names;
    THttpCli client;
};

// Answers the request's header with `reply`; closes the connection when told.
ScriptedServer::Script answerHeader(QByteArray reply, bool close) {
    return [reply, close](QTcpSocket& connection, ScriptedServer&) {
        ScriptedServer::onLines(connection, [&connection, reply, close](const QByteArray& line) {
            if (!line.isEmpty())
                return;
            connection.write(reply);
            if (close)
                connection.disconnectFromHost();
        });
    };
}

struct TunnelCase {
    const char* name;
    QByteArray reply;
    bool close;
    int status;
    std::string reason;
};

TEST_F(HttpCliSecureScripted, ProxyAnswerOtherThanSuccessFailsTheRequest) {
    const TunnelCase cases[] = {
        {"forbidden port, connection kept", "HTTP/1.0 403 Access violation\r\n\r\n", false, 403,
         "proxy refused the tunnel: HTTP/1.0 403 Access violation"},
        {"authorisation wanted", "HTTP/1.0 407 Proxy Authentication Required\r\n\r\n", true, 407,
         "proxy refused the tunnel: HTTP/1.0 407 Proxy Authentication Required"},
        {"redirection", "HTTP/1.0 302 Found\r\nLocation: http://pages.test/\r\n\r\n", false, 404,
         "proxy refused the tunnel: HTTP/1.0 302 Found"},
        {"no status line", "Server: odd\r\n\r\n", false, 404,
         "proxy refused the tunnel: Server: odd"},
        {"closed without an answer", "", true, 404, "connection closed without a response"},
    };
    for (const TunnelCase& c : cases) {
        ScriptedServer proxy(answerHeader(c.reply, c.close));
        useProxy(proxy.port());
        const auto error = requestHead(client);
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->ResponseStatus(), c.status) << c.name;
        EXPECT_EQ(error->ResponseReason(), c.reason) << c.name;
        EXPECT_EQ(proxy.received(), proxyUserTunnel) << c.name;
    }
    // The proxy looks the server's name up.
    EXPECT_TRUE(names.asked().isEmpty()) << names.asked().join(",").toStdString();
}

// A server that sends `bytes` to the first data it receives, then closes the
// connection when told; a server that sends nothing and closes drops the
// handshake at once.
ScriptedServer::Script answerClientHello(QByteArray bytes, bool close) {
    return [bytes, close](QTcpSocket& connection, ScriptedServer&) {
        QObject::connect(&connection, &QTcpSocket::readyRead, &connection,
                         [&connection, bytes, close] {
                             connection.readAll();
                             connection.write(bytes);
                             if (close)
                                 connection.disconnectFromHost();
                         });
    };
}

struct HandshakeCase {
    const char* name;
    QByteArray bytes;
    bool close;
};

const HandshakeCase handshakeCases[] = {
    {"dropped", "", true},
    {"plain text answer", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\n", false},
    {"alert and close", QByteArray::fromHex("15030300020228"), true},
};

TEST_F(HttpCliSecureScripted, FailedHandshakeWithServerFailsTheRequest) {
    for (const HandshakeCase& c : handshakeCases) {
        ScriptedServer server(answerClientHello(c.bytes, c.close));
        client.setURL("https://127.0.0.1:" + std::to_string(server.port()) + "/page.html");
        const auto error = requestHead(client);
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->ResponseStatus(), 404) << c.name;
        EXPECT_TRUE(error->ResponseReason().starts_with("TLS handshake failed: "))
            << c.name << ": " << error->ResponseReason();
        EXPECT_FALSE(server.received().contains("HEAD")) << c.name;
    }
}

TEST_F(HttpCliSecureScripted, FailedHandshakeInsideTunnelFailsTheRequest) {
    for (const HandshakeCase& c : handshakeCases) {
        // Opens the tunnel to the CONNECT request; what follows it is the
        // client's handshake.
        ScriptedServer proxy([&c](QTcpSocket& connection, ScriptedServer& server) {
            QObject::connect(
                &connection, &QTcpSocket::readyRead, &connection, [&connection, &server, &c] {
                    connection.readAll();
                    if (server.received().size() <= proxyUserTunnel.size()) {
                        connection.write("HTTP/1.0 200 Connection established\r\n\r\n");
                        return;
                    }
                    connection.write(c.bytes);
                    if (c.close)
                        connection.disconnectFromHost();
                });
        });
        useProxy(proxy.port());
        const auto error = requestHead(client);
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->ResponseStatus(), 404) << c.name;
        EXPECT_TRUE(error->ResponseReason().starts_with("TLS handshake failed: "))
            << c.name << ": " << error->ResponseReason();
        EXPECT_TRUE(proxy.received().startsWith(proxyUserTunnel)) << c.name;
        EXPECT_FALSE(proxy.received().contains("HEAD")) << c.name;
    }
}

TEST_F(HttpCliSecureScripted, SilentServerTimesOutInTheHandshake) {
    ScriptedServer silent([](QTcpSocket&, ScriptedServer&) {});
    client.setTimeoutMs(300);
    client.setURL("https://127.0.0.1:" + std::to_string(silent.port()) + "/");
    const auto error = requestHead(client);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ResponseReason(), "request timed out");
    EXPECT_EQ(silent.connectionCount(), 1);
}

} // namespace
} // namespace statvane::test
