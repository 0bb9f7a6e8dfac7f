// HTTP response headers as the client receives them. The input's first byte
// chooses how the rest is cut into socket reads. The lines must not depend on
// that cut, must be the received bytes up to their line ends, and stay within
// the limits of a line and of a whole header; each line taken into the
// response keeps its figures in range, and a Location value gives a request
// for a well-formed address. Status, Content-Length and Location lines made
// from the input must give back what went into them.
#include "fuzz_support.h"
#include "net/http/http_line_reader.h"
#include "net/http/http_response.h"
#include "net/http/http_route.h"
#include "platform/ascii.h"

#include <cstdio>
#include <string>
#include <vector>

namespace statvane::fuzz {
namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::size_t kLimit = HttpLineReader::maxLineLength;
constexpr std::size_t kMaxLines = HttpLineReader::maxHeaderLines;
constexpr std::size_t kMaxBytes = HttpLineReader::maxHeaderBytes;

struct Received {
    std::vector<std::string> lines;
    // Which limit a line reaches first may depend on how it arrives: a line
    // that is too long can also be the one that makes the header too long.
    bool failed = false;
    bool operator==(const Received&) const = default;
};

Received receive(const std::vector<std::string_view>& reads) {
    HttpLineReader reader;
    Received received;
    for (const std::string_view bytes : reads) {
        reader.append(bytes);
        while (auto line = reader.nextLine())
            received.lines.push_back(std::move(*line));
    }
    received.failed = reader.failure() != HttpLineReader::Failure::None;
    return received;
}

void checkLines(const Received& received, std::string_view stream) {
    std::size_t at = 0;
    std::size_t headerLines = 0;
    for (const std::string& line : received.lines) {
        headerLines += line.empty() ? 0 : 1;
        require(line.size() <= kLimit && line.find('\n') == npos,
                "a line is at most 8192 bytes, without a line feed");
        require(stream.substr(at).starts_with(line), "the lines are the bytes received");
        at += line.size();
        if (stream.substr(at).starts_with("\r\n")) {
            at += 2;
        } else {
            require(at < stream.size() && stream[at] == '\n' && !line.ends_with('\r'),
                    "a line ends at a line feed, with a carriage return before it dropped");
            ++at;
        }
    }
    const std::string_view rest = stream.substr(at);
    const std::size_t feed = rest.find('\n');
    // The bytes of the line that waits, its line feed included when it came.
    const std::size_t waiting = feed == npos ? rest.size() : feed + 1;
    if (received.failed) {
        require(waiting > kLimit + 1 || at + waiting > kMaxBytes ||
                    (headerLines == kMaxLines && feed != npos && feed > 0 &&
                     !(feed == 1 && rest[0] == '\r')),
                "a line too long or a header too long was received");
    } else {
        require(rest.find('\n') == npos && rest.size() <= kLimit + 1 &&
                    stream.size() <= kMaxBytes && headerLines <= kMaxLines,
                "every complete line is handed out, and what waits may still be a line");
    }
}

bool hasCapitals(std::string_view text) {
    return text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != npos;
}

// The address a Location value sends the request to, as the client builds it.
void checkRedirection(std::string_view location) {
    const UrlParts current = requestedUrl("http://user:secret@site.test:8080/a/b.html");
    const UrlParts next = redirectedUrl(current, location);
    require(next.path.starts_with('/'), "a redirection asks for a path");
    require(next.host.find_first_of("/@") == npos && next.port.find_first_of("/@:") == npos,
            "host and port hold no separator");
    require(next.user.find_first_of("/:") == npos && next.password.find('/') == npos,
            "the credentials hold no separator");
}

void checkResponse(const std::vector<std::string>& lines) {
    HttpResponse response;
    std::size_t fields = 0;
    for (const std::string& line : lines) {
        const HeaderLine kind = takeHeaderLine(line, response);
        require((kind == HeaderLine::End) == line.empty(), "the empty line ends the header");
        require((kind == HeaderLine::NoHeader) ==
                    (line.size() >= 6 && ascii::equalsIgnoringCase(line.substr(0, 6), "<html>")),
                "a line starting <html> is a document without a header");
        if (kind == HeaderLine::Field) {
            ++fields;
            require(response.header.size() == fields && response.header.back() == line,
                    "each header line is kept as received");
        }
        require(response.status >= 0 && response.status <= 999, "a status is 0 to 999");
        require(response.length >= -1, "a length is a size or -1");
        require(!hasCapitals(response.type), "the content type is in lower case");
        if (response.location)
            checkRedirection(*response.location);
    }
}

std::uint64_t numberFrom(std::string_view bytes) {
    std::uint64_t number = 0;
    for (std::size_t i = 0; i < bytes.size() && i < 8; ++i)
        number = number << 8 | static_cast<unsigned char>(bytes[i]);
    return number;
}

void checkRoundTrips(std::string_view stream) {
    const std::uint64_t number = numberFrom(stream);
    const std::string_view text = stream.substr(0, stream.find_first_of("\r\n"));

    char code[4];
    std::snprintf(code, sizeof code, "%03u", static_cast<unsigned>(number % 1000));
    HttpResponse response;
    takeHeaderLine("HTTP/1.1 " + std::string(code) + " " + std::string(text), response);
    require(response.status == static_cast<int>(number % 1000) && response.reason == text,
            "a status line gives back its code and reason");

    const auto length = static_cast<std::int64_t>(number >> 1);
    takeHeaderLine("Content-Length: " + std::to_string(length), response);
    require(response.length == length, "a Content-Length line gives back its number");

    if (!text.empty() && text.front() != ' ' && text.front() != '\t' && text.back() != ' ' &&
        text.back() != '\t') {
        takeHeaderLine("Location: " + std::string(text), response);
        require(response.location == text, "a Location line gives back its address");
    }
}

} // namespace
} // namespace statvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace statvane::fuzz;
    if (size == 0)
        return 0;
    const std::string_view stream = textOf(data + 1, size - 1);
    const Received received = receive(socketReads(stream, data[0]));
    require(received == receive({stream}), "the lines do not depend on how the bytes arrive");
    checkLines(received, stream);
    checkResponse(received.lines);
    checkRoundTrips(stream);
    return 0;
}
