#include "net/http/http_tunnel.h"

#include <gtest/gtest.h>
#include <vector>

namespace statvane {
namespace {

TEST(TunnelRequestText, AsksForHostAndPortWithProxyAuthorisationWhenUserSet) {
    EXPECT_EQ(tunnelRequestText({"site.test:443", "", ""}),
              "CONNECT site.test:443 HTTP/1.0\r\nHost: site.test:443\r\n\r\n");
    EXPECT_EQ(tunnelRequestText({"[::1]:8443", "user", "password"}),
              "CONNECT [::1]:8443 HTTP/1.0\r\nHost: [::1]:8443\r\n"
              "Proxy-Authorization: Basic dXNlcjpwYXNzd29yZA==\r\n\r\n");
}

struct ReplyCase {
    const char* name;
    std::vector<std::string_view> lines;
    // the outcome after each line
    std::vector<TunnelReply::Outcome> outcomes;
    int status;
};

TEST(TunnelReply, OpensOnlyAfterTheHeaderOfA2xxAnswer) {
    using enum TunnelReply::Outcome;
    const ReplyCase cases[] = {
        {"established",
         {"HTTP/1.0 200 Connection established", "Proxy-agent: x", ""},
         {Pending, Pending, Open},
         200},
        {"bare 2xx status", {"HTTP/1.1 204 ", ""}, {Pending, Open}, 204},
        {"authorisation wanted", {"HTTP/1.0 407 Proxy Authentication Required"}, {Refused}, 407},
        {"forbidden port", {"HTTP/1.0 403 Access violation"}, {Refused}, 403},
        {"redirection", {"HTTP/1.0 302 Found"}, {Refused}, 302},
        {"no status line", {"Server: odd"}, {Refused}, 0},
        {"empty answer", {""}, {Refused}, 0},
        {"document without header", {"<HTML><BODY>no</BODY></HTML>"}, {Refused}, 0},
    };
    for (const ReplyCase& c : cases) {
        TunnelReply reply;
        std::vector<TunnelReply::Outcome> outcomes;
        for (const std::string_view line : c.lines)
            outcomes.push_back(reply.takeLine(line));
        EXPECT_EQ(outcomes, c.outcomes) << c.name;
        EXPECT_EQ(reply.status(), c.status) << c.name;
    }
}

TEST(TunnelReply, FirstLineTellsWhatTheProxySaid) {
    TunnelReply reply;
    EXPECT_EQ(reply.firstLine(), "");
    reply.takeLine("HTTP/1.0 403 Access violation");
    EXPECT_EQ(reply.firstLine(), "HTTP/1.0 403 Access violation");
}

} // namespace
} // namespace statvane
