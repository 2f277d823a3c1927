// Bodies to the tree the window shows, and bodies to the message the user reads.
#include "json_outline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One body and the exact text it must give. The body is a std::string so that it can hold a NUL
// when built with an explicit length.
struct BodyCase {
    const char* name;
    std::string body;
    // A text without a value gives an empty string here, while the value null gives a lone line
    // end, since its node has an empty label.
    std::string expected; // the outline, or "error: " and the message
};

// Compares the whole outline, so labels, their order and their indentation all count: each node
// starts a line, with two blanks for each level of depth. EXPECT_EQ lets the later cases run after
// a failure.
void expectOutlines(const std::vector<BodyCase>& cases) {
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jsonOutline(c.body), c.expected);
    }
}

// Longer than the 255 bytes that are kept of a key, so both the cut and a clash of two cut keys
// can be tested.
const std::string kKey300(300, 'k');
const std::string kText1023(1023, 's');

} // namespace

// Value nodes and member nodes alternate: the root value at depth 0, its indexes or keys at depth
// 1, their values at depth 2. For [[1]] the lines are [[1]], 0, [1], 0 and 1. A literal reads
// differently by place: true is True as a node of its own but true inside its container's text,
// and null is an empty label but null there.
TEST(JsonParser, BuildsTheTreeOfEachKindOfValue) {
    // Whole numbers stay integers from -9223372036854775808 to 18446744073709551615; one step
    // beyond either end gives a double. A fraction or an exponent makes a double even when the
    // value is whole, as with 1e2. Doubles show 17 significant digits and a three-digit exponent,
    // which is why 0.1 ends in a 1. A value too small for a double becomes zero, but one too large
    // is an error.
    expectOutlines({
        {"the documented example",
         R"({"name":"Ann","tags":["a","b"],"age":30,"ok":true,"score":9.5,"x":null})",
         "{ \"name\" : \"Ann\", \"tags\" : [\"a\", \"b\"], \"age\" : 30, \"ok\" : true, "
         "\"score\" : 9.5000000000000000E+000, \"x\" : null }\n"
         "  name\n    Ann\n  tags\n    [\"a\", \"b\"]\n      0\n        a\n      1\n        b\n"
         "  age\n    30\n  ok\n    True\n  score\n    9.5000000000000000E+000\n  x\n    \n"},
        {"null is one node with an empty label", "null", "\n"},
        {"integer", "42", "42\n"},
        {"boolean", "true", "True\n"},
        {"double", "1.5", "1.5000000000000000E+000\n"},
        {"leading zeros", "007", "7\n"},
        {"minus zero is the integer 0", "-0", "0\n"},
        {"largest unsigned integer", "18446744073709551615", "18446744073709551615\n"},
        {"beyond the unsigned range is a double", "18446744073709551616", "1.8446744073709552E+019\n"},
        {"smallest signed integer", "-9223372036854775808", "-9223372036854775808\n"},
        {"below the signed range is a double", "-9223372036854775809", "-9.2233720368547758E+018\n"},
        {"zeros before a long integer", "000000000000000000000012", "12\n"},
        {"integers around 2^57 either way",
         "[144115188075855871,144115188075855872,-144115188075855872,-144115188075855873]",
         "[144115188075855871, 144115188075855872, -144115188075855872, -144115188075855873]\n"
         "  0\n    144115188075855871\n  1\n    144115188075855872\n"
         "  2\n    -144115188075855872\n  3\n    -144115188075855873\n"},
        // clang-format off
        {"strings of 1023 and 1024 bytes, plain and escaped",
         "[\"" + kText1023 + "\",\"" + kText1023 + "s\",\"\\n" + kText1023 + "\"]",
         "[\"" + kText1023 + "\", \"" + kText1023 + "s\", \"\\n" + kText1023 + "\"]\n"
         "  0\n    " + kText1023 + "\n"
         "  1\n    " + kText1023 + "s\n"
         "  2\n    \n" + kText1023 + "\n"},
        // clang-format on
        {"exponent without fraction is a double", "1e2", "1.0000000000000000E+002\n"},
        {"fraction of zero is a double", "100.0", "1.0000000000000000E+002\n"},
        {"zero double", "0.0", "0.0000000000000000E+000\n"},
        {"negative double", "-2.25", "-2.2500000000000000E+000\n"},
        {"0.1 rounds at the 17th digit", "0.1", "1.0000000000000001E-001\n"},
        {"leading dot reads as 0.", ".5", "5.0000000000000000E-001\n"},
        {"minus and leading dot", "-.5", "-5.0000000000000000E-001\n"},
        {"dot and exponent is a tail", "1.e1", "1.0000000000000000E+001\n"},
        {"underflow becomes zero", "1e-400", "0.0000000000000000E+000\n"},
        {"smallest subnormal", "5e-324", "4.9406564584124654E-324\n"},
        {"empty array", "[]", "[]\n"},
        {"empty object", "{}", "{}\n"},
        {"nested array", "[[1]]", "[[1]]\n  0\n    [1]\n      0\n        1\n"},
        {"empty containers inside", "[[],{}]", "[[], {}]\n  0\n    []\n  1\n    {}\n"},
        {"literals in any case", "[TRUE,False,nULL]",
         "[true, false, null]\n  0\n    True\n  1\n    False\n  2\n    \n"},
        {"unsigned and double inside JSON text", "[18446744073709551615,2.5]",
         "[18446744073709551615, 2.5000000000000000E+000]\n  0\n    18446744073709551615\n"
         "  1\n    2.5000000000000000E+000\n"},
        {"object members keep their order", R"({"b":1,"a":2})",
         "{ \"b\" : 1, \"a\" : 2 }\n  b\n    1\n  a\n    2\n"},
        {"keys differing in case are distinct", R"({"a":1,"A":2})",
         "{ \"a\" : 1, \"A\" : 2 }\n  a\n    1\n  A\n    2\n"},
        {"the same key in two objects", R"([{"a":1},{"a":2}])",
         "[{ \"a\" : 1 }, { \"a\" : 2 }]\n  0\n    { \"a\" : 1 }\n      a\n        1\n"
         "  1\n    { \"a\" : 2 }\n      a\n        2\n"},
    });
}

// Reading stops after the first complete value, so whatever follows it, even an unfinished object,
// is ignored. An integer is stricter about the byte right after it: 123 abc gives 123, while
// 123abc fails at its a. A number with a fraction has no such check, so 1.5abc gives 1.5.
TEST(JsonParser, AcceptsTheLenientDialect) {
    // Bodies with a NUL are built with their length, since a std::string made from a plain literal
    // would end at the NUL. In the first one, 3 bytes of array, the NUL and 7 more make 11.
    expectOutlines({
        {"single quotes and an unquoted key", "{a:'x'}", "{ \"a\" : \"x\" }\n  a\n    x\n"},
        {"words with digits and underscores as keys", "{_k1:1,ab_9:2}",
         "{ \"_k1\" : 1, \"ab_9\" : 2 }\n  _k1\n    1\n  ab_9\n    2\n"},
        {"a double quote inside single quotes", R"(['a"b'])", "[\"a\\\"b\"]\n  0\n    a\"b\n"},
        {"escaped single quote in double quotes", R"("it\'s")", "it's\n"},
        {"a valid object followed by HTML", "{\"a\":1}<html>", "{ \"a\" : 1 }\n  a\n    1\n"},
        {"a second object is ignored", "{\"a\":1}{\"b\":", "{ \"a\" : 1 }\n  a\n    1\n"},
        {"a number followed by a blank and more", "123 abc", "123\n"},
        {"the byte after a number with a tail is not looked at", "1.5abc", "1.5000000000000000E+000\n"},
        {"the text ends at its first NUL", std::string("[1]\0garbage", 11), "[1]\n  0\n    1\n"},
        {"a NUL right after a number ends it", std::string("1\0x", 3), "1\n"},
        {"tabs, CR, LF and CR LF between tokens", "\t[\r\n1\r,\n2 ]\n", "[1, 2]\n  0\n    1\n  1\n    2\n"},
        {"blank text after the value", "[1]  \n\n", "[1]\n  0\n    1\n"},
    });
}

// A string shows its decoded bytes in a node of its own, and is escaped again in the text of the
// array or object around it. That need not give back the source: an escaped slash comes out bare,
// and a raw byte 0x1B becomes an escape with upper-case hex digits. DEL and UTF-8 bytes pass
// through unescaped.
TEST(JsonParser, StoresStringsAndShowsThemInBothTextForms) {
    // A surrogate pair joins into one four-byte character, while a lone surrogate of either kind
    // is written as three bytes, which is not valid UTF-8. One expected literal is split before
    // its A because a hex escape takes every hex digit that follows it.
    expectOutlines({
        {"a percent sign stays", R"({"d":"50% off"})", "{ \"d\" : \"50% off\" }\n  d\n    50% off\n"},
        {"two-byte, four-byte and CJK escapes", R"(["\u00e9","\ud83d\ude00","\u4e2d\u6587"])",
         "[\"é\", \"😀\", \"中文\"]\n  0\n    é\n  1\n    😀\n  2\n    中文\n"},
        {"upper-case hex digits", R"("\u00C9")", "É\n"},
        {"slash escape comes out as a slash", R"(["a\/b"])", "[\"a/b\"]\n  0\n    a/b\n"},
        {"short escapes are decoded and escaped again", R"(["\b\f\n\r\t\"\\"])",
         "[\"\\b\\f\\n\\r\\t\\\"\\\\\"]\n  0\n    \b\f\n\r\t\"\\\n"},
        {"raw control bytes are stored unchanged", "[\"a\tb\x01\x1b\"]",
         "[\"a\\tb\\u0001\\u001B\"]\n  0\n    a\tb\x01\x1b\n"},
        {"a raw line end inside a string", "[\"a\nb\"]", "[\"a\\nb\"]\n  0\n    a\nb\n"},
        {"raw UTF-8 and DEL stay raw", "[\"é\x7f\"]", "[\"é\x7f\"]\n  0\n    é\x7f\n"},
        {"an escaped key", R"({"a\nb":1})", "{ \"a\\nb\" : 1 }\n  a\nb\n    1\n"},
        {"a lone high surrogate keeps its three bytes", R"("\ud800")", "\xED\xA0\x80\n"},
        {"a high surrogate before a non-surrogate escape", R"("\ud800\u0041")",
         "\xED\xA0\x80"
         "A\n"},
        {"a lone low surrogate", R"("\udc00x")", "\xED\xB0\x80x\n"},
        {"escape at the very start and end", R"("\u0041")", "A\n"},
        {"a key of 300 bytes keeps 255", "{\"" + kKey300 + "\":1}",
         "{ \"" + kKey300.substr(0, 255) + "\" : 1 }\n  " + kKey300.substr(0, 255) + "\n    1\n"},
    });
}

// Positions follow three rules. An invalid character is given by its offset in its line, counted
// from 0. A token is given by the offset just past its end: in [1,2,] the last bracket is at
// offset 5 and reports Pos 6, and abc reports Pos 3. The end of the text reports Pos 0 whatever
// stands before it.
TEST(JsonParser, ReportsEachFailureWithTheMessageTheUserReads) {
    expectOutlines({
        {"trailing comma in an array", "[1,2,]",
         "error: Error at line 0, Pos 6:Unexpected token (]) encountered."},
        {"trailing comma in an object, three lines", "{\n  \"a\": 1,\n}\n",
         "error: Error at line 3, Pos 1:Unexpected token (}) encountered."},
        {"the same without the last line end", "{\n  \"a\": 1,\n}",
         "error: Error at line 2, Pos 1:Unexpected token (}) encountered."},
        {"letters right after a number", "123abc", "error: Invalid character at line 0, pos 3: 'a'"},
        {"a comment", "// note\n[1]", "error: Invalid character at line 1, pos 0: '/'"},
        {"a comment after a member", "[1, // two\n2]", "error: Invalid character at line 1, pos 4: '/'"},
        {"a byte-order mark", "\xEF\xBB\xBF{}", "error: Invalid character at line 0, pos 0: '\xEF'"},
        {"a leading plus", "[+1]", "error: Invalid character at line 0, pos 1: '+'"},
        {"a hash", " #", "error: Invalid character at line 0, pos 1: '#'"},
        {"a control byte outside a string", "[\x01]", "error: Invalid character at line 0, pos 1: '\x01'"},
        {"DEL outside a string", "\x7f", "error: Invalid character at line 0, pos 0: '\x7f'"},
        {"a dot not followed by a digit ends the number", "1.",
         "error: Invalid character at line 0, pos 1: '.'"},
        {"a lone dot", "[.]", "error: Invalid character at line 0, pos 1: '.'"},
        {"a bare number key fails at its colon", "{1:2}", "error: Invalid character at line 0, pos 2: ':'"},
        {"a double minus", "--1", "error: Invalid character at line 0, pos 1: '-'"},
        {"an unknown escape", R"("a\x")", "error: Invalid character at line 0, pos 3: 'x'"},
        {"a non-hex digit in a \\u escape", R"("\u12G4")", "error: Invalid character at line 0, pos 5: 'G'"},
        {"a \\u escape cut by the quote", R"("\u12")", "error: Invalid character at line 0, pos 5: '\"'"},
        {"a backslash before a line end", "[\n\"\\\n\"]", "error: Invalid character at line 2, pos 2: '\n'"},
        {"text ends inside a string", "\"abc", "error: string exceeds end of line 0"},
        {"text ends after a backslash", "[\n\"ab\\", "error: string exceeds end of line 1"},
        {"text ends inside a \\u escape", "\"\\u12", "error: string exceeds end of line 0"},
        {"text ends in a string after line ends", "\"a\nb\r\n", "error: string exceeds end of line 2"},
        {"a NUL inside a string ends the text", std::string("\"ab\0cd\"", 7),
         "error: string exceeds end of line 0"},
        {"duplicate key", R"({"a":1,"a":2})", "error: Duplicate object member: \"a\""},
        {"duplicate of a single-quoted and an unquoted key", R"({'a':1,a:2})",
         "error: Duplicate object member: \"a\""},
        {"duplicate on the kept 255 bytes shows the whole key",
         "{\"" + kKey300 + "\":1,\"" + kKey300.substr(0, 255) + "x\":2}",
         "error: Duplicate object member: \"" + kKey300.substr(0, 255) + "x\""},
        {"a lone minus", "-", "error: Error at line 0, Pos 1:Number is not an integer or real number: -"},
        {"a sign after a sign in the exponent", "[1.5e+-2]",
         "error: Error at line 0, Pos 8:Number is not an integer or real number: 1.5e+-2"},
        {"an exponent without digits", "1e",
         "error: Error at line 0, Pos 2:Number is not an integer or real number: 1e"},
        {"beyond the range of a double", "1e999",
         "error: Error at line 0, Pos 5:Number is not an integer or real number: 1e999"},
        {"end after [", "[", "error: Error at line 0, Pos 0:Unexpected EOF encountered."},
        {"end after a comma, after line ends", "[\n1,\n  ",
         "error: Error at line 2, Pos 0:Unexpected EOF encountered."},
        {"end after a colon", R"({"a":)", "error: Error at line 0, Pos 0:Unexpected EOF encountered."},
        {"end after a member", "[1", "error: Error at line 0, Pos 0:Expected , or ], got token \"EOF\"."},
        {"end after an object member", R"({"a":1)",
         "error: Error at line 0, Pos 0:Expected , or ], got token \"EOF\"."},
        {"end after {", "{", "error: Error at line 0, Pos 0:Expected element name, got token \"EOF\""},
        {"end after a key", R"({"a")",
         "error: Error at line 0, Pos 0:Expected colon (:), got token \"EOF\"."},
        {"a key without a colon", R"({"a" 1})",
         "error: Error at line 0, Pos 6:Expected colon (:), got token \"1\"."},
        {"a literal as a key", "{true:1}",
         "error: Error at line 0, Pos 5:Expected element name, got token \"True\""},
        {"a number with a tail as a key", "{1.5:2}",
         "error: Error at line 0, Pos 4:Expected element name, got token \"1.5\""},
        {"a number and a blank as a key", "{1 :2}",
         "error: Error at line 0, Pos 2:Expected element name, got token \"1\""},
        {"a bracket as a key", "{[", "error: Error at line 0, Pos 2:Expected element name, got token \"[\""},
        {"a comma as a key", "{,}", "error: Error at line 0, Pos 2:Expected element name, got token \",\""},
        {"a closing bracket after a comma in an object", R"({"a":1,])",
         "error: Error at line 0, Pos 8:Expected element name, got token \"]\""},
        {"missing comma in an array", "[1 2]",
         "error: Error at line 0, Pos 4:Expected , or ], got token \"2\"."},
        {"missing comma in an object", R"({"a":1 "b":2})",
         "error: Error at line 0, Pos 10:Expected , or ], got token \"b\"."},
        {"a string token by its decoded text", "[\"x\" \"a\\tb\"]",
         "error: Error at line 0, Pos 11:Expected , or ], got token \"a\tb\"."},
        {"a literal token by its fixed name", "[1 nULL]",
         "error: Error at line 0, Pos 7:Expected , or ], got token \"Null\"."},
        {"a colon in an array", R"(["a":2])",
         "error: Error at line 0, Pos 5:Expected , or ], got token \":\"."},
        {"the wrong closing bracket", R"({"a":1])",
         "error: Error at line 0, Pos 7:Expected , or ], got token \"]\"."},
        {"a word as a value", "abc", "error: Error at line 0, Pos 3:Unexpected token (abc) encountered."},
        {"a word that begins with a literal", "[truex]",
         "error: Error at line 0, Pos 6:Unexpected token (truex) encountered."},
        {"a word as a member value", R"({"a":x})",
         "error: Error at line 0, Pos 6:Unexpected token (x) encountered."},
        {"a closing bracket at the top", "]",
         "error: Error at line 0, Pos 1:Unexpected token (]) encountered."},
        {"a colon at the top", " :", "error: Error at line 0, Pos 2:Unexpected token (:) encountered."},
        {"a comma before the first member", "[,1]",
         "error: Error at line 0, Pos 2:Unexpected token (,) encountered."},
        {"a closing brace after a comma in an array", "[1,}",
         "error: Error at line 0, Pos 4:Unexpected token (}) encountered."},
        {"a closing brace for a value", R"({"a":})",
         "error: Error at line 0, Pos 6:Unexpected token (}) encountered."},
        {"lone CR line ends", "[\r1,\r]", "error: Error at line 2, Pos 1:Unexpected token (]) encountered."},
        {"CR LF line ends", "\r\n[\r\n1,\r\n]",
         "error: Error at line 3, Pos 1:Unexpected token (]) encountered."},
        {"an invalid character on a last line without a line end", "[\n  +1]",
         "error: Invalid character at line 1, pos 2: '+'"},
    });
}

// Having no value is not an error: the outline is empty, without even the line end that null
// gives.
TEST(JsonParser, GivesNoValueForAnEmptyOrBlankText) {
    for (const std::string& body :
         {std::string(), std::string(" "), std::string("\t\r\n "), std::string("\0[1]", 4)}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(jsonOutline(body), "");
    }
}

// A big body is searched for its first NUL in parts side by side; whichever part holds it, the text ends
// there.
TEST(JsonParser, TheTextOfABigBodyEndsAtItsFirstNul) {
    // 20 MiB of blanks. In the second case the first NUL stands at offset 20,971,522, with as many
    // blanks, the closing bracket and another NUL after it; the array must be reported as
    // unclosed, not completed from the bytes behind the first NUL.
    const std::string blanks(20 << 20, ' ');
    const struct {
        const char* name;
        std::string body;
        std::string expected;
    } cases[] = {
        {"a NUL in the last part cuts a string", "\"" + std::string(48 << 20, 'a') + '\0' + "\"",
         "error: string exceeds end of line 0"},
        {"of two NULs in two parts the first ends the text", "[1" + blanks + '\0' + blanks + "]" + '\0',
         "error: Error at line 0, Pos 0:Expected , or ], got token \"EOF\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string outline = jsonOutline(c.body);
        // EXPECT_EQ would print both strings whole on a failure, which here can be tens of
        // megabytes, so only the first 200 bytes are shown.
        EXPECT_TRUE(outline == c.expected) << outline.substr(0, 200);
    }
}

// Enough items that the pending list takes a huge-page block, which the array keeps as its own memory,
// wherever the array stands.
TEST(JsonParser, AnArrayOfManyItemsKeepsThemAllWhereverItStands) {
    constexpr int kCount = 200'000;
    std::string text = "[", label = "[";
    std::string members[2]; // the item nodes at two levels
    for (int i = 0; i < kCount; ++i) {
        const std::string number = std::to_string(i);
        text += (i ? "," : "") + number;
        label += (i ? ", " : "") + number;
        // Each item equals its index, so one number serves for both lines, and a lost or moved
        // item shows as a mismatch. A root array has its indexes at depth 1 and values at depth 2;
        // an array one container further in has them at depths 3 and 4.
        members[0] += "  " + number + "\n    " + number + "\n";
        members[1] += "      " + number + "\n        " + number + "\n";
    }
    text += "]";
    label += "]";
    // The two nested cases put something after the big array, a member b or an item 2, to check
    // that the outer container goes on correctly once the inner one has closed.
    const struct {
        const char* name;
        std::string body;
        std::string expected;
    } cases[] = {
        {"the root", text, label + "\n" + members[0]},
        {"an object's member", "{\"a\":" + text + ",\"b\":1}",
         "{ \"a\" : " + label + ", \"b\" : 1 }\n  a\n    " + label + "\n" + members[1] + "  b\n    1\n"},
        {"inside an array", "[" + text + ",2]",
         "[" + label + ", 2]\n  0\n    " + label + "\n" + members[1] + "  1\n    2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string outline = jsonOutline(c.body);
        EXPECT_TRUE(outline == c.expected) << outline.substr(0, 200);
    }
}

TEST(JsonParser, FindsARepeatedKeyInALargeObject) {
    // Each member ends in a comma, the last one too, so the caller must add one more member before
    // closing the object.
    const auto members = [](const std::string& prefix) {
        std::string text;
        for (int i = 0; i < 100; ++i)
            text += "\"" + prefix + std::to_string(i) + "\":" + std::to_string(i) + ",";
        return text;
    };
    const std::string body = "{" + members("k");
    // k99x begins with an existing key but is a different one, so all 101 members are accepted; 20
    // bytes are enough to tell the outline from an error.
    EXPECT_EQ(jsonOutline(body + "\"k99x\":0}").substr(0, 20), "{ \"k0\" : 0, \"k1\" : 1");
    EXPECT_EQ(jsonOutline(body + "\"k7\":0}"), "error: Duplicate object member: \"k7\"");
    EXPECT_EQ(jsonOutline(body + "\"k99\":0}"), "error: Duplicate object member: \"k99\"");
    // A large object inside a large one: each finds repeats among its own keys only.
    const std::string inner = "\"in\":{" + members("k") + "\"i\":0}";
    // rfind from position 0 looks only at the start, so npos means the outline is no error.
    EXPECT_EQ(jsonOutline(body + inner + "}").rfind("error", 0), std::string::npos);
    EXPECT_EQ(jsonOutline(body + inner + ",\"k5\":0}"), "error: Duplicate object member: \"k5\"");
    // The first k50 of the inner object is allowed although the outer object has one too; the
    // second is the repeat.
    EXPECT_EQ(jsonOutline(body + "\"in\":{" + members("k") + "\"k50\":0}}"),
              "error: Duplicate object member: \"k50\"");
}

// Every byte of a text of blanks and mixed line ends, replaced in turn by an invalid character
// and by a token the parser rejects, reports the line and position the messages define.
TEST(JsonParser, ReportsLineAndPositionAtEveryPoint) {
    // Seven line ends of three kinds, some side by side; offsets 15 to 17 hold a CR followed by a
    // CR LF. The text ends in a line end, so every place tested lies on a closed line.
    const std::string layout = " \n\t\r\n  \r \n\n  \t \r\r\n";
    for (std::size_t at = 0; at < layout.size(); ++at) {
        // Replacing a line end would change the lines themselves, so only blanks and tabs are
        // replaced; one byte goes in for one byte, so the other offsets stay as they are.
        if (layout[at] == '\r' || layout[at] == '\n') continue;
        // Reference: cut the text into lines with their line ends, then apply the definition.
        std::size_t lineStart = 0, lineIndex = 0, lineEndLength = 0;
        for (std::size_t i = 0; i < layout.size(); ++i) {
            if (layout[i] != '\r' && layout[i] != '\n') continue;
            // A CR LF pair is one line end of length 2; a CR before anything else, another CR
            // included, is a line end of its own.
            const std::size_t length =
                layout[i] == '\r' && i + 1 < layout.size() && layout[i + 1] == '\n' ? 2 : 1;
            // This line end closes the line that holds the tested place, so it must not move
            // lineStart on.
            if (at < i + length) {
                lineEndLength = length;
                break;
            }
            ++lineIndex;
            lineStart = i + length;
            // With the loop's own step this passes over the LF of a pair, which would otherwise
            // count as a second line end.
            i += length - 1;
        }
        const std::size_t line = lineEndLength > 0 ? lineIndex + 1 : lineIndex;
        SCOPED_TRACE("offset " + std::to_string(at));
        std::string invalid = layout;
        invalid[at] = '#';
        EXPECT_EQ(jsonOutline(invalid), "error: Invalid character at line " + std::to_string(line) +
                                            ", pos " + std::to_string(at - lineStart) + ": '#'");
        std::string unexpected = layout;
        unexpected[at] = ']';
        // Pos is the offset past the token's end, so the one-byte bracket gives one more than the
        // invalid character at the same place: for offset 13, Pos 3 against pos 2.
        EXPECT_EQ(jsonOutline(unexpected), "error: Error at line " + std::to_string(line) + ", Pos " +
                                               std::to_string(at - lineStart + 1) +
                                               ":Unexpected token (]) encountered.");
    }
}
