// Event sequences of whole documents, and which byte each parser state
// accepts, probed through the reader from a prefix that reaches the state.

#include "files/json/JsonTrace.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using JsonTest::Trace;

struct Case {
    std::string input;
    const char* events;
};

TEST(JsonReaderSyntax, AcceptedDocuments)
{
    const Case cases[] = {
        {"", "7 8"},
        {" \t\r\n ", "7 8"},
        {"{\"a\":1}", "7 9 11[a] 2[1] 10 8"},
        {"[1,2.5,true,null,\"x\"]", "7 12 2[1] 3[2.5] 4[true] 6 5[x] 13 8"},
        {"[]", "7 12 13 8"},
        {"{}", "7 9 10 8"},
        {" { } ", "7 9 10 8"},
        // The end of a container is held back one call behind the value it closes.
        {"{\"a\":[1]}", "7 9 11[a] 12 2[1] 13 10 8"},
        {"{\"a\":\"s\"}", "7 9 11[a] 5[s] 10 8"},
        {"{\"a\":{\"b\":[[],{}]},\"c\":\"d\",\"e\":false}",
            "7 9 11[a] 9 11[b] 12 12 13 9 10 13 10 11[c] 5[d] 11[e] 4[false] 10 8"},
        // White space after a number or literal belongs to its text.
        {"{\"a\": 12 }", "7 9 11[a] 2[12 ] 10 8"},
        {"[ 1 , 2\n,\t3\r]", "7 12 2[1 ] 2[2\n] 2[3\r] 13 8"},
        {"[ true , false ,null ]", "7 12 4[true] 4[false] 6 13 8"},
        {"[ \"a\" , \"b\" ]", "7 12 5[a] 5[b] 13 8"},
        // A number may end right after its decimal point.
        {"[1.,1.e5,-0,0.5,1e+2,3E-1,-12.5e3,0.0]",
            "7 12 3[1.] 3[1.e5] 2[-0] 3[0.5] 3[1e+2] 3[3E-1] 3[-12.5e3] 3[0.0] 13 8"},
        {"[\"\",{\"\":\"\"}]", "7 12 5[] 9 11[] 5[] 10 13 8"},
        {"[\" a  b \"]", "7 12 5[ a  b ] 13 8"},
        {"[\"\x7f\xc3\xa9\xe2\x82\xac\"]", "7 12 5[\x7f\xc3\xa9\xe2\x82\xac] 13 8"},
        {"[\"{}[],:\"]", "7 12 5[{}[],:] 13 8"},
        {"[[[1]],[2]]", "7 12 12 12 2[1] 13 13 12 2[2] 13 13 8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Trace(c.input), c.events) << c.input;
}

TEST(JsonReaderSyntax, RejectedDocuments)
{
    const Case cases[] = {
        // Only an object or an array at the top level, and only one.
        {"\"x\"", "7 1:char"},
        {"1", "7 1:char"},
        {"true", "7 1:char"},
        {"[][]", "7 12 13 1:char"},
        {"{}x", "7 9 10 1:char"},
        {"[]]", "7 12 13 1:char"},
        // Trailing commas, comments, missing separators, mismatched ends.
        {"[1,]", "7 12 2[1] 1:char"},
        {"{\"a\":1,}", "7 9 11[a] 2[1] 1:char"},
        {"[,1]", "7 12 1:char"},
        {"[1]//c", "7 12 2[1] 13 1:char"},
        {"[/*c*/1]", "7 12 1:char"},
        {"[1 2]", "7 12 1:char"},
        {"{\"a\" 1}", "7 9 11[a] 1:char"},
        {"{\"a\":1 \"b\":2}", "7 9 11[a] 1:char"},
        {"{1:2}", "7 9 1:char"},
        {"{\"a\"}", "7 9 11[a] 1:char"},
        {"{\"a\":}", "7 9 11[a] 1:char"},
        {"[1}", "7 12 1:char"},
        {"{\"a\":1]", "7 9 11[a] 1:char"},
        {"['a']", "7 12 1:char"},
        // Numbers: no leading zero before a digit, no exponent after a lone 0.
        {"[01]", "7 12 1:char"},
        {"[-01]", "7 12 1:char"},
        {"[0e5]", "7 12 1:char"},
        {"[-]", "7 12 1:char"},
        {"[1e]", "7 12 1:char"},
        {"[1e+]", "7 12 1:char"},
        {"[.5]", "7 12 1:char"},
        {"[+1]", "7 12 1:char"},
        {"[1.2.3]", "7 12 1:char"},
        {"[0x1]", "7 12 1:char"},
        // Literals are lower case and unbroken.
        {"[tru]", "7 12 1:char"},
        {"[True]", "7 12 1:char"},
        {"[nul l]", "7 12 1:char"},
        {"[falsey]", "7 12 1:char"},
        // Strings: no raw control characters or breaks, known escapes only.
        {"[\"a\tb\"]", "7 12 1:char"},
        {"[\"a\nb\"]", "7 12 1:char"},
        {"[\"a\x01\"]", "7 12 1:char"},
        {std::string("[\"a\0\"]", 5), "7 12 1:char"},
        {"[\"\\x\"]", "7 12 1:char"},
        {"[\"\\U0041\"]", "7 12 1:char"},
        {"[\"\\u12G4\"]", "7 12 1:char"},
        {"[\"\\u12\"]", "7 12 1:char"},
        {"[\x01]", "7 12 1:char"},
        {"[\xc3\xa9]", "7 12 1:char"},
        // UTF-8 inside strings: at most three bytes per character.
        {"[\"\xf0\x9f\x98\x80\"]", "7 12 1:utf8"},
        {"[\"\xc3(\"]", "7 12 1:utf8"},
        {"[\"\x80\"]", "7 12 1:utf8"},
        {"[\"\xc1\xbf\"]", "7 12 1:utf8"},
        {"[\"\xc3\"]", "7 12 1:utf8"},
        {"[\"\xe2\x82\"]", "7 12 1:utf8"},
        {"{\"\xff\":1}", "7 9 1:utf8"},
        // End of input inside an object or array.
        {"[", "7 12 1:end"},
        {"{\"a\":1", "7 9 11[a] 1:end"},
        {"[\"abc", "7 12 1:end"},
        {"[[1]", "7 12 12 2[1] 13 1:end"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Trace(c.input), c.events) << c.input;
}

// One probe byte per character class (all three line breaks, several others).
const std::string kProbes = "\x01 \t\n\r*\"\\/{}[]:,+-.05ECabcdeflnrstuxG\x7f\xc3";

// Whether the reader refuses `probe` right after `prefix` (with the given
// cause); the input simply ending afterwards does not count as refusal.
bool Refused(const std::string& prefix, char probe)
{
    const std::string trace = Trace(prefix + probe);
    return trace.ends_with("1:char") || trace.ends_with("1:utf8");
}

TEST(JsonReaderSyntax, EachStateAcceptsExactlyItsCharacters)
{
    struct StateCase {
        int state;
        std::string prefix;
        std::string accepted;
    };
    const std::string ws = " \t\n\r";
    const std::string hex = "05ECabcdef";
    const StateCase cases[] = {
        {0, "", ws + "{["},
        {1, "[[]", ws + "],"},
        {1, "{\"a\":{}", ws + "},"},
        {2, "{", ws + "\"}"},
        {3, "[", ws + "\"{[]-05fnt"},
        {4, "{\"a\":1,", ws + "\""},
        {5, "{\"a\"", ws + ":"},
        {6, "[1,", ws + "\"{[-05fnt"},
        {6, "{\"a\":", ws + "\"{[-05fnt"},
        {7, "[-", "05"},
        {8, "[0", ws + "],."},
        {8, "{\"a\":0", ws + "},."},
        {9, "[1", ws + "],.05Ee"},
        {10, "[1.5", ws + "],05Ee"},
        {11, "[1e", "+-05"},
        {12, "[1e-", "05"},
        {13, "[1e5", ws + "],05"},
        {14, "[1.", ws + "],05Ee"},
        {15, "[t", "r"},
        {16, "[tr", "u"},
        {17, "[tru", "e"},
        {18, "[f", "a"},
        {19, "[fa", "l"},
        {20, "[fal", "s"},
        {21, "[fals", "e"},
        {22, "[n", "u"},
        {23, "[nu", "l"},
        {24, "[nul", "l"},
        {29, "[\"\\", "\"\\/bfnrtu"},
        {30, "[\"\\u", hex},
        {31, "[\"\\u0", hex},
        {32, "[\"\\u00", hex},
        {33, "[\"\\u00e", hex},
    };
    for (const StateCase& c : cases) {
        std::string accepted;
        for (char probe : kProbes)
            if (!Refused(c.prefix, probe))
                accepted += probe;
        EXPECT_EQ(accepted, c.accepted) << "state " << c.state << " after " << c.prefix;
    }
    // Inside a string everything but control characters and line breaks.
    std::string inString;
    for (char probe : kProbes)
        if (!Refused("[\"", probe))
            inString += probe;
    EXPECT_EQ(inString, " *\"\\/{}[]:,+-.05ECabcdeflnrstuxG\x7f\xc3");
}

} // namespace
