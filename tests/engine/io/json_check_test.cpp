// The JSON checker every format reads through: what it refuses, where it says the fault is, and
// that its message stays one short line whatever the file holds.
#include "engine/io/json_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using engine::JsonAt;
using nlohmann::json;

TEST(JsonCheck, RefusalsNameTheirPlaceAsAJsonPointer)
{
    // Holds one value for each way a read can go wrong: big is 2^64 - 1, beyond the largest int64,
    // and the key a/b~c contains both characters that a JSON pointer must escape.
    const json doc = json::parse(R"({"a": {"n": 5, "f": 0.5, "s": "x", "b": true, "list": [1, 2, 1e30],
                                         "big": 18446744073709551615, "a/b~c": null}})");
    struct Case
    {
        const char* what;
        // Does one read, starting at the document's root. The value it would return is dropped,
        // since only the refusal matters.
        std::function<void(const JsonAt&)> read;
        const char* message; // whole, after "f.json: "
    };
    // In the pointers, "~" is written as "~0" and "/" as "~1", so the key a/b~c appears as
    // a~1b~0c. List elements are named by their index, as in /a/list/2. An unknown field is
    // reported at the field itself, not at the object that holds it, and the root is shown as "/".
    const Case cases[] = {
        {"missing", [](const JsonAt& r) { r.Required("b", "the b"); }, "/b: missing: the b"},
        {"out of range", [](const JsonAt& r) { r.Required("a").Required("n").Int(6, 9); },
         "/a/n: expected an integer from 6 to 9, found 5"},
        {"a fraction for an integer", [](const JsonAt& r) { r.Member("a").Member("f").Int(0, 9); },
         "/a/f: expected an integer from 0 to 9, found 0.5"},
        {"beyond any int64", [](const JsonAt& r) { r.Member("a").Member("big").Int(0, 9); },
         "/a/big: expected an integer from 0 to 9, found 18446744073709551615"},
        {"1e30 in a list", [](const JsonAt& r) { r.Member("a").Member("list").IntAt(2, 0, 9); },
         "/a/list/2: expected an integer from 0 to 9, found 1e+30"},
        {"a number out of range", [](const JsonAt& r) { r.Member("a").Member("f").Number(1, 2); },
         "/a/f: expected a number from 1 to 2, found 0.5"},
        {"a string for a bool", [](const JsonAt& r) { r.Member("a").Member("s").Bool(); },
         "/a/s: expected true or false, found the string \"x\""},
        {"an escaped key", [](const JsonAt& r) { r.Member("a").Member("a/b~c").String(); },
         "/a/a~1b~0c: expected a string, found null"},
        {"an unknown field", [](const JsonAt& r) { r.OnlyFields({"b"}); },
         "/a: unknown field; the fields here are b"},
        {"an object for an array", [](const JsonAt& r) { r.Member("a").Array("a list"); },
         "/a: expected a list, found an object"},
        {"the whole document", [](const JsonAt& r) { r.Array(); }, "/: expected an array, found an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::CheckJson("f.json", [&] { c.read(JsonAt(doc)); }),
                  std::string("f.json: ") + c.message);
    }
    // When nothing is refused the result is an empty string, so callers can tell success by that
    // alone.
    EXPECT_EQ(engine::CheckJson("f.json", [&] { JsonAt(doc).Member("a").Member("n").Int(0, 9); }), "");
}

TEST(JsonCheck, ParsingRefusesDeepNestingWhereItBeginsAndKeepsMessagesShort)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::string message; // the start of it, after "f.json: "
    };
    const std::string longKey(100000, 'k');
    // Depth counts objects and arrays alike, the root included. In the first text the levels are
    // the root, /a, /a/0 and /a/0/b, so /a/0/b/0 is the fifth and is refused. In the second, the
    // scalars 1 and 2 add no depth but still count towards the index, which gives /2/y/0/0. The
    // huge key is cut so that the pointer keeps 200 characters, its slash included, before the
    // dots.
    const Case cases[] = {
        {"the fourth container", R"({"a": [{"b": [[1]]}]})", "/a/0/b/0: nested more than 4 levels deep"},
        {"after earlier elements", R"([1, 2, {"x": 0, "y": [[[[]]]]}])",
         "/2/y/0/0: nested more than 4 levels deep"},
        {"not JSON", "{\"a\": ", "/: not valid JSON: parse error"},
        {"a huge key", "{\"" + longKey + "\": [[[[[]]]]]}", "/" + std::string(199, 'k') + "...: nested"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::JsonDocument doc = engine::ParseJsonText(c.text, "f.json", 4);
        EXPECT_FALSE(doc.ok());
        // rfind with position 0 can match only at the start, so this is a prefix test that does
        // not search the rest.
        EXPECT_EQ(doc.error.rfind("f.json: " + c.message, 0), 0u) << doc.error.substr(0, 300);
        // Holds for the 100,000-character key too, so the size of the input does not carry over
        // into the message.
        EXPECT_LT(doc.error.size(), 400u);
    }
    // The same shape as the first case with one array fewer: the limit itself is allowed, and only
    // the level after it is refused.
    EXPECT_TRUE(engine::ParseJsonText(R"({"a": [{"b": [1]}]})", "f.json", 4).ok()) << "four deep is fine";
    // A quoted string value is cut after 40 characters.
    EXPECT_EQ(engine::DescribeJson(json(std::string(1000, 'x'))),
              "the string \"" + std::string(40, 'x') + "...\"");
}
