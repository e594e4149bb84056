// HTTP/1.1 requests as bytes: the request head (request line and header fields) read from the
// start of what a connection received, with its size bounded, every field checked and a clear
// status for what is not a request; the query string; a JSON body's repeated names; the status
// texts. Plain C++ on byte strings, so that the fuzz entry and the tests drive it without a socket.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quilor::http {

/// Longest request head taken (request line and fields); a longer one is refused with 431.
inline constexpr size_t kMaxHeadBytes = 16 * 1024;
/// Most header fields taken in one request.
inline constexpr size_t kMaxHeaderFields = 100;

struct RequestHead {
    std::string method;  // as sent (methods are case-sensitive)
    std::string target;  // as sent: path and query
    std::string path;    // percent-decoded
    std::string query;   // as sent, without the '?'
    int minorVersion = 1;  // HTTP/1.minorVersion
    std::vector<std::pair<std::string, std::string>> fields;  // names in lower case, values trimmed
    std::optional<uint64_t> contentLength;
    bool hasTransferEncoding = false;  // a body of unknown length (chunked): not taken
    bool keepAlive = true;             // the connection stays open after the response

    /// The value of the first field of that name (lower case), or nullptr.
    const std::string* field(std::string_view lowerName) const;
};

enum class HeadResult {
    Incomplete,  // more bytes are needed (and may still come within the limit)
    Complete,    // `head` and `headLength` are set
    Refused,     // not a request this server takes: `status` and `error` say why
};

/// Reads the request head at the start of `bytes`. Complete: `headLength` bytes (up to and with
/// the empty line) make the head. Refused: `status` is 400 (malformed), 431 (head too large),
/// 505 (not HTTP/1.0 or 1.1) and `error` a sentence for the error body.
HeadResult ParseRequestHead(std::string_view bytes, RequestHead& head, size_t& headLength, int& status,
                            std::string& error);

/// Decodes %XX escapes (and '+' as a space when `plusIsSpace`); false for a bad escape or a NUL.
bool PercentDecode(std::string_view text, bool plusIsSpace, std::string& out);
/// The name=value pairs of a query string, decoded; false when one cannot be decoded.
bool ParseQuery(std::string_view query, std::vector<std::pair<std::string, std::string>>& pairs);

/// Whether an object of the JSON text `json` (already found well-formed) names a member twice,
/// escapes decoded ("a" and "\u0061" are one name): readers disagree on which value counts, so
/// such a body is refused. `name` is then the name, as UTF-8.
bool JsonRepeatsAName(std::string_view json, std::string& name);

/// The reason phrase of a status code ("Not Found").
const char* StatusText(int status);

}  // namespace quilor::http
