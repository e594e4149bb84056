// HTTP/1.1 request heads (RFC 9112), checked strictly: what is not plainly a request is refused.
#include "service/http_message.h"

#include <algorithm>
#include <set>

namespace quilor::http {

namespace {

// Setting bit 0x20 folds A-Z onto a-z, so one range test covers both cases: 'A' (0x41) becomes 'a'
// (0x61). The neighbours stay out, since '@' turns into 0x60 and '[' into 0x7B, and so do bytes
// from 0x80 up. No locale is consulted.
bool IsTokenChar(unsigned char c) {
    if (c >= '0' && c <= '9') return true;
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// An empty string is no token, which is how ParseRequestHead turns down a missing method or a
// field line that begins with its colon.
bool IsToken(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return IsTokenChar(static_cast<unsigned char>(c)); });
}

// Field values: visible characters, obs-text, space and tab.
bool IsFieldValue(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c == '\t' || (c >= 0x20 && c != 0x7F);
    });
}

// The request target in origin form: a '/' and then visible characters only.
bool IsOriginForm(std::string_view s) {
    if (s.empty() || s[0] != '/') return false;
    return std::all_of(s.begin(), s.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c > 0x20 && c < 0x7F;
    });
}

// Folds ASCII letters only and leaves other bytes alone, so the result does not depend on the
// locale. Field names are stored in this form.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

// Returns a view into the same bytes, so it lives no longer than the text passed in. A value of
// blanks alone becomes empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Gives -1 for a character that is no hex digit: PercentDecode refuses on it, while Hex4 counts it
// as 0.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Lets a refusal be a single return statement. The caller's status and error are written here and
// nowhere else in the parser, so they mean something only after HeadResult::Refused.
HeadResult Refuse(int code, const char* text, int& status, std::string& error) {
    status = code;
    error = text;
    return HeadResult::Refused;
}

}  // namespace

// Compares exactly: a name passed with a capital letter finds nothing, because the parser stored
// the names in lower case. Of a repeated field the first is returned. The pointer leads into
// `fields` and holds until that vector changes.
const std::string* RequestHead::field(std::string_view lowerName) const {
    for (const auto& [name, value] : fields)
        if (name == lowerName) return &value;
    return nullptr;
}

// Decodes in one pass and never looks at its own output again, so "%2541" gives "%41", not "A".
// When it returns false, `out` may hold the part decoded so far.
bool PercentDecode(std::string_view text, bool plusIsSpace, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Both digits must be there: "%41" at the end of the text passes, "%4" does not.
            if (i + 2 >= text.size()) return false;
            const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return false;
            c = static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            c = ' ';
        }
        // Tested after decoding, so a raw NUL and "%00" are both refused, and a decoded string can
        // be handed on as a C string without being cut short.
        if (c == '\0') return false;
        out.push_back(c);
    }
    return true;
}

// Splits on '&' and '=' before it decodes, so an escaped "%26" or "%3D" stays part of a name or
// value. Pairs keep their order and repeats; "a=1&&b" gives (a, 1) and (b, empty). After false,
// `pairs` may be partly filled.
bool ParseQuery(std::string_view query, std::vector<std::pair<std::string, std::string>>& pairs) {
    pairs.clear();
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (part.empty()) continue;
        // The first '=' divides the pair, so "a=b=c" has the value "b=c". Without one, substr(0,
        // npos) takes the whole part as the name.
        const size_t eq = part.find('=');
        std::string name, value;
        if (!PercentDecode(part.substr(0, eq), true, name)) return false;
        if (eq != std::string_view::npos && !PercentDecode(part.substr(eq + 1), true, value)) return false;
        pairs.emplace_back(std::move(name), std::move(value));
    }
    return true;
}

namespace {

// The first byte tells the length and each later byte carries six bits: U+00E9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Reads up to four digits and stops at the end of the text. It reports no error, so a caller
// cannot tell a bad digit from a 0.
uint32_t Hex4(std::string_view s, size_t at) {
    uint32_t v = 0;
    for (size_t i = at; i < at + 4 && i < s.size(); ++i) v = v * 16 + static_cast<uint32_t>(std::max(HexValue(s[i]), 0));
    return v;
}

// The JSON string that starts at `i` (its opening quote), decoded; `i` ends past its closing quote.
std::string JsonString(std::string_view s, size_t& i) {
    std::string out;
    for (++i; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] != '\\') {
            out.push_back(s[i]);
            continue;
        }
        // A backslash as the very last character has nothing to escape; the loop ends there
        // instead of reading past the text.
        if (++i >= s.size()) break;
        switch (s[i]) {
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u': {
                // `i` stands on the 'u', so the digits begin one further on. Adding 4 leaves it on
                // the last digit, and the loop's own ++i then moves past the escape.
                uint32_t c = Hex4(s, i + 1);
                i += 4;
                // A surrogate pair is one character.
                if (c >= 0xD800 && c < 0xDC00 && i + 6 < s.size() && s[i + 1] == '\\' && s[i + 2] == 'u') {
                    const uint32_t low = Hex4(s, i + 3);
                    if (low >= 0xDC00 && low < 0xE000) {
                        // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) +
                        // 0x200 = 0x1F600.
                        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                        // Steps over the second escape, six characters with its backslash and 'u',
                        // so that it is not decoded again by itself.
                        i += 6;
                    }
                }
                AppendUtf8(out, c);
                break;
            }
            default: out.push_back(s[i]);  // " \ /
        }
    }
    // For a string that is never closed this puts `i` beyond the end, which also ends the loop in
    // JsonRepeatsAName.
    ++i;
    return out;
}

}  // namespace

// Walks the text once, keeping a stack of open objects and arrays, and stops at the first name
// repeated within one object. The same name at different depths is no repeat, as in {"a":{"a":1}}.
// It does not check that the text is valid JSON: either closing bracket closes whatever is open.
// `name` is set only when it returns true.
bool JsonRepeatsAName(std::string_view json, std::string& name) {
    // The members' names of each open object; an array is an entry without names.
    struct Level {
        bool object;
        // True after '{' and after a comma in the object, false once the name is read. That keeps
        // a string value from counting as a name, so {"a":"a"} passes.
        bool expectName;
        std::set<std::string> names;
    };
    // An explicit stack, so deep nesting uses heap memory and not the call stack.
    std::vector<Level> open;
    for (size_t i = 0; i < json.size();) {
        const char c = json[i];
        if (c == '"') {
            std::string text = JsonString(json, i);
            if (!open.empty() && open.back().object && open.back().expectName) {
                open.back().expectName = false;
                if (!open.back().names.insert(text).second) {
                    name = std::move(text);
                    return true;
                }
            }
            continue;
        }
        if (c == '{' || c == '[') open.push_back(Level{c == '{', c == '{', {}});
        else if ((c == '}' || c == ']') && !open.empty()) open.pop_back();
        else if (c == ',' && !open.empty() && open.back().object) open.back().expectName = true;
        ++i;
    }
    return false;
}

// Works on all the bytes received so far and keeps no state between calls, so after Incomplete the
// caller calls again with more bytes appended. Once the blank line is found, the request line is
// checked first, then each field, then the rules that need all the fields. `head` is fit for use
// only after Complete, since a refusal can leave it half filled.
HeadResult ParseRequestHead(std::string_view bytes, RequestHead& head, size_t& headLength, int& status,
                            std::string& error) {
    // One empty line before the request line is passed over (a client may end a body with one);
    // a second one ends a head without a request line, which waiting cannot mend.
    size_t start = bytes.substr(0, 2) == "\r\n" ? 2 : 0;
    if (start == 2 && bytes.substr(2, 2) == "\r\n")
        return Refuse(400, "The request head is empty (no request line).", status, error);
    const size_t end = bytes.find("\r\n\r\n", start);
    // A head whose blank line lies beyond the limit lands here too; the bytes then number at least
    // kMaxHeadBytes, so it is refused and not waited for.
    if (end == std::string_view::npos || end + 4 > kMaxHeadBytes) {
        if (bytes.size() >= kMaxHeadBytes)
            return Refuse(431, "The request line and header fields are longer than 16 KiB.", status, error);
        // A request line already whole can be refused before the rest comes.
        const size_t lineEnd = bytes.find("\r\n", start);
        const std::string_view line = bytes.substr(start, lineEnd == std::string_view::npos ? bytes.size() - start : lineEnd - start);
        // A lone CR is not refused yet, because its LF may be in the next bytes to arrive.
        if (line.find('\n') != std::string_view::npos || line.find('\0') != std::string_view::npos)
            return Refuse(400, "The request line is malformed.", status, error);
        return HeadResult::Incomplete;
    }
    // Counted from the start of `bytes`, so it includes a skipped empty line; a body begins at
    // exactly this offset.
    headLength = end + 4;
    head = RequestHead{};

    std::string_view rest = bytes.substr(start, end + 2 - start);  // every line with its CR LF
    // Relies on `rest` being empty or ending in CR LF, so the search always succeeds. With npos,
    // `eol + 2` would wrap round to 1.
    auto nextLine = [&rest](std::string_view& line) {
        const size_t eol = rest.find("\r\n");
        line = rest.substr(0, eol);
        rest.remove_prefix(eol + 2);
    };
    std::string_view line;
    nextLine(line);
    // Lines were cut at CR LF, so a CR or LF still inside one stands alone.
    if (line.find_first_of("\r\n") != std::string_view::npos)
        return Refuse(400, "The request line is malformed.", status, error);
    const size_t sp1 = line.find(' ');
    // Carries npos on when there is no first space, so one test of `sp2` covers both missing
    // spaces. A third space is refused as well.
    const size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos)
        return Refuse(400, "The request line is malformed (METHOD /path HTTP/1.1).", status, error);
    const std::string_view method = line.substr(0, sp1);
    const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string_view version = line.substr(sp2 + 1);
    if (!IsToken(method)) return Refuse(400, "The request method is malformed.", status, error);
    if (!IsOriginForm(target)) return Refuse(400, "The request target is not a path (/...).", status, error);
    if (version == "HTTP/1.1")
        head.minorVersion = 1;
    else if (version == "HTTP/1.0")
        head.minorVersion = 0;
    else if (version.size() == 8 && version.substr(0, 5) == "HTTP/" && version[6] == '.')
        return Refuse(505, "Only HTTP/1.1 and HTTP/1.0 are served.", status, error);
    else
        return Refuse(400, "The request line is malformed (METHOD /path HTTP/1.1).", status, error);
    head.method = std::string(method);
    head.target = std::string(target);
    // The target is split before it is decoded, so "/a%3Fb" is the path "/a?b" with no query. The
    // query stays encoded, in the form ParseQuery takes, and '+' in a path remains a plus.
    const size_t question = target.find('?');
    head.query = question == std::string_view::npos ? std::string() : std::string(target.substr(question + 1));
    if (!PercentDecode(target.substr(0, question), false, head.path))
        return Refuse(400, "The request path has a bad %-escape.", status, error);

    bool closeAsked = false, keepAliveAsked = false;
    int hosts = 0;
    while (!rest.empty()) {
        nextLine(line);
        if (line.find_first_of("\r\n") != std::string_view::npos)
            return Refuse(400, "A header field has a bare line end.", status, error);
        if (line.empty() || line[0] == ' ' || line[0] == '\t')
            return Refuse(400, "A header field is folded over lines or empty.", status, error);
        // The name must be a token right up to the colon, so "Host : x" is refused for its space.
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || !IsToken(line.substr(0, colon)))
            return Refuse(400, "A header field is malformed (Name: value).", status, error);
        const std::string_view value = Trim(line.substr(colon + 1));
        if (!IsFieldValue(value)) return Refuse(400, "A header field value holds control characters.", status, error);
        // Tested before the field is added, so exactly kMaxHeaderFields fields are accepted and
        // the next one is refused.
        if (head.fields.size() >= kMaxHeaderFields)
            return Refuse(431, "The request has more than 100 header fields.", status, error);
        std::string name = Lower(line.substr(0, colon));
        if (name == "content-length") {
            // Eighteen digits always fit in 64 bits, so the std::stoull below cannot throw. Signs,
            // inner blanks and lists such as "5, 5" fail the digit test.
            if (value.empty() || value.size() > 18 ||
                !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return Refuse(400, "Content-Length is not a number of bytes.", status, error);
            const uint64_t n = std::stoull(std::string(value));
            // Compares numbers, not text: a repeated field with the same value passes, even "10"
            // beside "010".
            if (head.contentLength && *head.contentLength != n)
                return Refuse(400, "Content-Length is given twice with different values.", status, error);
            head.contentLength = n;
        } else if (name == "transfer-encoding") {
            head.hasTransferEncoding = true;
        } else if (name == "host") {
            ++hosts;
        } else if (name == "connection") {
            // Connection holds a comma-separated list in any letter case and may come more than
            // once; the two flags gather what all of them ask.
            const std::string tokens = Lower(value);
            size_t pos = 0;
            // `pos` may equal the size after a trailing comma, as in "close,"; substr then gives
            // an empty token, which matches nothing.
            while (pos <= tokens.size()) {
                const size_t comma = tokens.find(',', pos);
                const std::string_view token =
                    Trim(std::string_view(tokens).substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
                if (token == "close") closeAsked = true;
                if (token == "keep-alive") keepAliveAsked = true;
                if (comma == std::string::npos) break;
                pos = comma + 1;
            }
        }
        // Comes last because it moves `name` away, which the comparisons above still need.
        head.fields.emplace_back(std::move(name), std::string(value));
    }
    // These two checks wait until the loop is done, since the fields may come in any order.
    if (head.contentLength && head.hasTransferEncoding)
        return Refuse(400, "Content-Length and Transfer-Encoding cannot go together.", status, error);
    if (head.minorVersion == 1 && hosts != 1)
        return Refuse(400, "An HTTP/1.1 request needs exactly one Host field.", status, error);
    // HTTP/1.1 stays open unless "close" is asked; HTTP/1.0 closes unless "keep-alive" is asked.
    // If both are given, "close" wins.
    head.keepAlive = head.minorVersion == 1 ? !closeAsked : keepAliveAsked && !closeAsked;
    return HeadResult::Complete;
}

// Returns string literals, so the pointer stays good for the whole run and is never null, even for
// a code not in the list.
const char* StatusText(int status) {
    switch (status) {
        case 200: return "OK";
        case 202: return "Accepted";
        case 204: return "No Content";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 411: return "Length Required";
        case 413: return "Content Too Large";
        case 415: return "Unsupported Media Type";
        case 421: return "Misdirected Request";
        case 422: return "Unprocessable Content";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 503: return "Service Unavailable";
        case 505: return "HTTP Version Not Supported";
        default: return "Unknown";
    }
}

}  // namespace quilor::http
