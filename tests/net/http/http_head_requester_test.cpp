#include "analysis/figure_text.h"
#include "http_test_support.h"
#include "net/http/http_head_requester.h"
#include "support/recording_run.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <memory>

// The bytes step's page requests, several at a time, against scripted sites
// on loopback that answer late and out of order, or never.

namespace statvane::test {
namespace {

using namespace std::chrono_literals;

constexpr int pageCount = 24;
constexpr int missingPage = 5;
constexpr int pageWithoutSize = 7;
constexpr int hangingPage = 3;

std::int32_t sizeOf(int page) {
    return 100 + 37 * page;
}

int hitsOf(int page) {
    return 1 + page % 3;
}

std::string pathOf(int page) {
    return "/p" + std::to_string(page);
}

// The replies of a site of pageCount pages, keyed by the request line's path
// (the site's address followed by the page's path, through a proxy).
std::map<QByteArray, QByteArray> siteReplies(const std::string& requestPrefix = "") {
    std::map<QByteArray, QByteArray> replies;
    for (int page = 0; page < pageCount; ++page) {
        const std::string header =
            page == missingPage ? "HTTP/1.0 404 Not Found\r\n"
            : page == pageWithoutSize
                ? "HTTP/1.0 200 OK\r\n"
                : "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(sizeOf(page)) + "\r\n";
        replies[QByteArray::fromStdString(requestPrefix + pathOf(page))] =
            QByteArray::fromStdString(header + "\r\n");
    }
    return replies;
}

double bytesOfAllPagesBut(int leftOut) {
    double total = 0;
    for (int page = 0; page < pageCount; ++page) {
        if (page != missingPage && page != pageWithoutSize && page != leftOut)
            total += hitsOf(page) * sizeOf(page);
    }
    return total;
}

// 20 to 80 ms, so that answers overtake each other.
std::chrono::milliseconds varyingDelay(const QByteArray& path) {
    return 20ms * (1 + path.back() % 4);
}

// Counts the requests a scripted server holds open at once: from the
// connection until the server closes it with its answer.
struct OpenRequests {
    int now = 0;
    int most = 0;
};

ScriptedServer::Script countingOpen(OpenRequests& open, ScriptedServer::Script script) {
    return [&open, script](QTcpSocket& connection, ScriptedServer& server) {
        open.most = std::max(open.most, ++open.now);
        auto counted = std::make_shared<bool>(true);
        QObject::connect(&connection, &QAbstractSocket::stateChanged, &connection,
                         [&open, counted](QAbstractSocket::SocketState state) {
                             if (*counted && state != QAbstractSocket::ConnectedState) {
                                 *counted = false;
                                 --open.now;
                             }
                         });
        script(connection, server);
    };
}

class PageRequests : public ::testing::Test {
  protected:
    // The top pages of a log that asks for page i of the site hitsOf(i) times.
    static AnalysisResult pagesUnder(const std::string& site) {
        AnalysisResult result;
        result.logFileCount = 2;
        for (int page = 0; page < pageCount; ++page) {
            for (int hit = 0; hit < hitsOf(page); ++hit)
                result.topPages.tally(site + pathOf(page));
        }
        return result;
    }

    bool measure(AnalysisResult& result, const HeadRequestLimits& limits,
                 const ProxySettings& proxy = {}, std::function<bool()> cancel = {}) {
        HttpHeadRequester requester(std::move(cancel), limits);
        return measureBytes(result, requester, proxy, checkPoints, 0);
    }

    RecordingObserver observer;
    CheckPoints checkPoints{observer, 1};
};

// The one-by-one run takes longer than the silence limit: the limit counts
// from the last answer, not from the step's start.
TEST_F(PageRequests, SeveralAtOnceGiveTheFiguresOfOneAtATime) {
    OpenRequests open;
    ScriptedServer site(countingOpen(open, replyByPath(siteReplies(), varyingDelay)));
    for (const int pagesAtOnce : {1, HeadRequestLimits::defaultPagesAtOnce}) {
        open.most = 0;
        AnalysisResult result = pagesUnder(localUrl(site.port(), ""));
        ASSERT_TRUE(measure(result, {pagesAtOnce, 10000, 500})) << pagesAtOnce;
        EXPECT_EQ(result.bytesTotal, bytesOfAllPagesBut(-1)) << pagesAtOnce;
        EXPECT_EQ(result.bytesAverage, bytesOfAllPagesBut(-1) / 2) << pagesAtOnce;
        EXPECT_EQ(observer.counts.back(), formatGeneral(bytesOfAllPagesBut(-1))) << pagesAtOnce;
        EXPECT_EQ(open.most, pagesAtOnce);
    }
}

struct SilenceCase {
    const char* name;
    ReplyDelay delay;
    int connections;
    double total;
};

// The requests' own time-out is far away: only the silence limit can end
// these runs in time.
TEST_F(PageRequests, SiteSilentForTheSilenceLimitLeavesTheRestUnanswered) {
    const SilenceCase cases[] = {
        {"site never answers", [](const QByteArray&) { return 1h; },
         HeadRequestLimits::defaultPagesAtOnce, 0},
        {"one page never answers",
         [](const QByteArray& path) {
             return path == pathOf(hangingPage).c_str() ? 1h : varyingDelay(path);
         },
         pageCount, bytesOfAllPagesBut(hangingPage)},
    };
    for (const SilenceCase& c : cases) {
        ScriptedServer site(replyByPath(siteReplies(), c.delay));
        AnalysisResult result = pagesUnder(localUrl(site.port(), ""));
        ASSERT_TRUE(measure(result, {HeadRequestLimits::defaultPagesAtOnce, 3600000, 1000}))
            << c.name;
        EXPECT_EQ(site.connectionCount(), c.connections) << c.name;
        EXPECT_EQ(result.bytesTotal, c.total) << c.name;
        EXPECT_EQ(observer.counts.back(), formatGeneral(c.total)) << c.name;
    }
}

// Each request times out long before the silence limit: a request that
// timed out is no answer from the site, so the step gives up on time.
TEST_F(PageRequests, RequestsThatTimeOutAreNoAnswer) {
    ScriptedServer silent([](QTcpSocket&, ScriptedServer&) {});
    AnalysisResult result = pagesUnder(localUrl(silent.port(), ""));
    ASSERT_TRUE(measure(result, {1, 100, 1000}));
    EXPECT_LT(silent.connectionCount(), pageCount);
    EXPECT_EQ(result.bytesTotal, 0);
}

TEST_F(PageRequests, CancelEndsTheRequestsUnderWay) {
    ScriptedServer silent([](QTcpSocket&, ScriptedServer&) {});
    AnalysisResult result = pagesUnder(localUrl(silent.port(), ""));
    const auto cancel = [&] {
        observer.cancel =
            observer.cancel || silent.connectionCount() == HeadRequestLimits::defaultPagesAtOnce;
        return observer.cancel;
    };
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(measure(result, HeadRequestLimits{}, {}, cancel));
    EXPECT_LT(clock.elapsed(), HeadRequestLimits{}.silenceLimitMs)
        << "ended by Cancel, not by giving up on the silent site";
    EXPECT_EQ(silent.connectionCount(), HeadRequestLimits::defaultPagesAtOnce);
    EXPECT_FALSE(result.bytesTotal);
}

TEST_F(PageRequests, EveryRequestThroughTheProxyCarriesItsAuthorisation) {
    OpenRequests open;
    ScriptedServer proxy(
        countingOpen(open, replyByPath(siteReplies("http://pages.test"), varyingDelay)));
    AnalysisResult result = pagesUnder("http://pages.test");
    ASSERT_TRUE(measure(result, {HeadRequestLimits::defaultPagesAtOnce, 10000, 5000},
                        {"127.0.0.1", std::to_string(proxy.port()), "user", "password"}));
    EXPECT_EQ(result.bytesTotal, bytesOfAllPagesBut(-1));
    EXPECT_EQ(open.most, HeadRequestLimits::defaultPagesAtOnce);
    EXPECT_EQ(proxy.received().count("\r\nProxy-Authorization: Basic dXNlcjpwYXNzd29yZA==\r\n"),
              pageCount);
}

// Memory that runs out while the requests are under way (here when the batch
// looks for Cancel, from its timer) stops them, and the step's call raises
// it; it never goes through Qt's event loop.
TEST_F(PageRequests, RunningOutOfMemoryStopsTheRequests) {
    ScriptedServer site(replyByPath(siteReplies(), [](const QByteArray&) { return 400ms; }));
    AnalysisResult result = pagesUnder(localUrl(site.port(), ""));
    const QtMessages qt;
    EXPECT_THROW(measure(result, {4, 10000, 10000}, {}, []() -> bool { throw std::bad_alloc(); }),
                 std::bad_alloc);
    EXPECT_FALSE(result.bytesTotal);
    EXPECT_TRUE(qt.logged().isEmpty()) << qt.logged().join("\n").toStdString();
}

} // namespace
} // namespace statvane::test
