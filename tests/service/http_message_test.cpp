// The request head parser: what it refuses (each with its status), what it waits for, and the
// fields a request is served by. A head read two ways (one length by Content-Length, another by
// Transfer-Encoding) would let a request hide in another's body, so those are refused too. And a
// JSON body's repeated names.
#include <gtest/gtest.h>

#include <string>

#include "service/http_message.h"

namespace quilor::http {
namespace {

// One row of the table: `bytes` goes to the parser exactly as written, and `what` names the row in
// a failure message. Rows that are not refused put 0 in `status`, which is then not compared.
struct Case {
    const char* what;
    std::string bytes;
    HeadResult result;
    int status;  // when refused
};

TEST(RequestHead, RefusesWhatIsNotARequestAndWaitsForTheRest) {
    const std::string host = "Host: 127.0.0.1:8080\r\n";
    // The last row has no closing empty line, so its refusal has to come from size alone: 16 bytes
    // of request line, 22 of Host and 3 of "X: " put it 41 bytes past kMaxHeadBytes. The huge
    // Content-Length has twenty nines, more than 64 bits can hold. One leading empty line is
    // allowed before a request, so "\r\n" alone still waits, while a second one is refused.
    const std::vector<Case> cases = {
        {"whole", "GET /api/v1/bench HTTP/1.1\r\n" + host + "\r\n", HeadResult::Complete, 0},
        {"request line alone", "GET /api/v1/bench HTTP/1.1\r\n", HeadResult::Incomplete, 0},
        {"half a request line", "GET /api/v1/be", HeadResult::Incomplete, 0},
        {"bare LF in the request line", "GET /\nx HTTP/1.1\r\n", HeadResult::Refused, 400},
        {"no Host in HTTP/1.1", "GET / HTTP/1.1\r\n\r\n", HeadResult::Refused, 400},
        {"two Host fields", "GET / HTTP/1.1\r\n" + host + host + "\r\n", HeadResult::Refused, 400},
        {"HTTP/1.0 without Host", "GET / HTTP/1.0\r\n\r\n", HeadResult::Complete, 0},
        {"HTTP/2.0", "GET / HTTP/2.0\r\n" + host + "\r\n", HeadResult::Refused, 505},
        {"absolute-form target", "GET http://x/ HTTP/1.1\r\n" + host + "\r\n", HeadResult::Refused, 400},
        {"bad escape in the path", "GET /a%zz HTTP/1.1\r\n" + host + "\r\n", HeadResult::Refused, 400},
        {"NUL escaped in the path", "GET /a%00 HTTP/1.1\r\n" + host + "\r\n", HeadResult::Refused, 400},
        {"folded field", "GET / HTTP/1.1\r\n" + host + " folded\r\n\r\n", HeadResult::Refused, 400},
        {"field without a colon", "GET / HTTP/1.1\r\n" + host + "Nonsense\r\n\r\n", HeadResult::Refused, 400},
        {"Content-Length and Transfer-Encoding",
         "POST / HTTP/1.1\r\n" + host + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n", HeadResult::Refused, 400},
        {"two different Content-Lengths",
         "POST / HTTP/1.1\r\n" + host + "Content-Length: 5\r\nContent-Length: 6\r\n\r\n", HeadResult::Refused, 400},
        {"negative Content-Length", "POST / HTTP/1.1\r\n" + host + "Content-Length: -1\r\n\r\n", HeadResult::Refused, 400},
        {"huge Content-Length", "POST / HTTP/1.1\r\n" + host + "Content-Length: 99999999999999999999\r\n\r\n",
         HeadResult::Refused, 400},
        {"an empty line, then the request", "\r\nGET / HTTP/1.1\r\n" + host + "\r\n", HeadResult::Complete, 0},
        {"one empty line so far", "\r\n", HeadResult::Incomplete, 0},
        {"a head of empty lines only", "\r\n\r\n", HeadResult::Refused, 400},
        {"head over 16 KiB", "GET / HTTP/1.1\r\n" + host + "X: " + std::string(kMaxHeadBytes, 'a'), HeadResult::Refused, 431},
    };
    for (const Case& c : cases) {
        // The outputs are fresh for each row, so a status or error left by an earlier refusal
        // cannot satisfy a later check.
        RequestHead head;
        size_t length = 0;
        int status = 0;
        std::string error;
        const HeadResult r = ParseRequestHead(c.bytes, head, length, status, error);
        EXPECT_EQ(r, c.result) << c.what << ": " << error;
        if (c.result == HeadResult::Refused) {
            EXPECT_EQ(status, c.status) << c.what;
            EXPECT_FALSE(error.empty()) << c.what;
        }
        // No complete row carries a body, so the head's length must be the whole input. A skipped
        // leading empty line counts too: 2 + 16 + 22 + 2 = 42 bytes in that row.
        if (c.result == HeadResult::Complete) {
            EXPECT_EQ(length, c.bytes.size()) << c.what;
        }
    }
}

TEST(RequestHead, ReadsPathQueryLengthAndConnection) {
    // The body is 8 characters of JSON and 4 spaces, which makes the 12 that Content-Length
    // announces.
    const std::string bytes =
        "PUT /api/v1/job%20x?kind=project&answer=yes HTTP/1.1\r\nHost: h\r\nContent-Length: 12\r\n"
        "Connection: close\r\nContent-Type:  application/json \r\n\r\n{\"a\": 1}    ";
    RequestHead head;
    size_t length = 0;
    int status = 0;
    std::string error;
    // An assertion, since the checks below read fields that mean something only after a complete
    // parse.
    ASSERT_EQ(ParseRequestHead(bytes, head, length, status, error), HeadResult::Complete) << error;
    EXPECT_EQ(head.method, "PUT");
    // %20 is decoded in the path, and the "?" belongs to neither path nor query.
    EXPECT_EQ(head.path, "/api/v1/job x");
    EXPECT_EQ(head.query, "kind=project&answer=yes");
    EXPECT_EQ(head.contentLength, 12u);
    // HTTP/1.1 keeps a connection open by default, so it is the Connection: close field that makes
    // this false.
    EXPECT_FALSE(head.keepAlive);
    // The lookup ignores case, as the request spells it Content-Type. It yields a pointer, checked
    // for null before the next line reads through it.
    ASSERT_NE(head.field("content-type"), nullptr);
    // The spaces around the value in the request are stripped.
    EXPECT_EQ(*head.field("content-type"), "application/json");
    EXPECT_EQ(bytes.substr(length), "{\"a\": 1}    ") << "the body starts right after the head";

    std::vector<std::pair<std::string, std::string>> pairs;
    ASSERT_TRUE(ParseQuery("access_token=a%2Bb+c&x", pairs));
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].second, "a+b c");
    EXPECT_EQ(pairs[1].first, "x");
    EXPECT_FALSE(ParseQuery("a=%4", pairs));
}

// A JSON body that names a member twice (escapes decoded) is told apart from one whose names only
// look alike: in other objects, inside texts, in arrays of objects.
TEST(JsonBody, FindsANameGivenTwice) {
    struct Row {
        const char* json;
        const char* repeated;  // nullptr: none
    };
    const std::vector<Row> rows = {
        {R"({"project": "a.ptv", "project": "b.ptv"})", "project"},
        {R"({"project": "a.ptv", "\u0070roject": "b.ptv"})", "project"},
        {R"({"x": {"b": 1, "b": 2}})", "b"},
        {R"({"a": [{"k": 1}, {"k": 2, "k": 3}]})", "k"},
        {R"({"\ud83d\ude00": 1, "😀": 2})", "😀"},
        {R"({"x": {"b": 1}, "b": 2})", nullptr},
        {R"([{"a": 1}, {"a": 1}])", nullptr},
        {R"({"a": "\"a\": 1, \"a\": 2", "b": ["a", "a"]})", nullptr},
        {R"({"a\\": 1, "a": 2})", nullptr},
        {R"({})", nullptr},
    };
    for (const Row& r : rows) {
        std::string name;
        EXPECT_EQ(JsonRepeatsAName(r.json, name), r.repeated != nullptr) << r.json;
        // The name is compared only when a repeat is expected, and in its decoded form.
        if (r.repeated) EXPECT_EQ(name, r.repeated) << r.json;
    }
}

}  // namespace
}  // namespace quilor::http
