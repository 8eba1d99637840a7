/*
 * Reads literal text field by field and compares the results, as strings, with a table of expected
 * values. One letter per read picks the kind, and readAs turns it into a call on a FieldSource
 * that the reads of a case share. Each read starts where the last one stopped, so a separator left
 * unread or taken twice shows up as a wrong later field. A second table calls numberValue directly
 * to pin down its rounding, prefixes and overflow.
 */
#include "records/field_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glyphcave {
namespace {

struct FieldCase {
    const char* name;
    std::string data;
    std::string kinds;  // one letter per field read: n number, t text, y typed name
    std::vector<std::string> expected;
};

// Numbers come back as decimal text so that both sorts of field fit one vector of strings. An
// empty number field therefore gives "0", an empty text field "".
std::string readAs(FieldSource& source, char kind) {
    if (kind == 'n') {
        return std::to_string(static_cast<int64_t>(readNumberField(source)));
    }
    return readTextField(source, kind == 'y');
}

TEST(FieldReader, ReadsFieldsByEveryRule) {
    const std::string longText(5000, 'x');
    // More digits than a number field keeps: the case below expects the value of the first 22,
    // with the other eight dropped so that 7 is still the next field.
    const std::string longNumber(30, '1');
    const std::vector<FieldCase> cases = {
        {"a score line", "500,\"ANN\",0,7\n", "ntnn", {"500", "ANN", "0", "7"}},
        {"CR LF ends a line", "5\r\n6", "nn", {"5", "6"}},
        {"CR alone ends a line", "5\r6", "nn", {"5", "6"}},
        {"an empty line is an empty field", "5\n\n6", "nnn", {"5", "0", "6"}},
        {"the next entry on the same line",
         "500,\"ANN\",0,7,600,\"BOB\"",
         "ntnnnt",
         {"500", "ANN", "0", "7", "600", "BOB"}},
        {"nothing left reads empty", "5", "nntt", {"5", "0", "", ""}},
        {"leading blanks and tabs skipped", " \t 12,x", "nt", {"12", "x"}},
        {"a blank ends a number, then its comma", "12  ,13", "nn", {"12", "13"}},
        {"a blank ends a number, next field follows", "12 13", "nn", {"12", "13"}},
        {"blanks then a line end", "12 \r\n13", "nn", {"12", "13"}},
        {"no comma after the closing quote", "\"ANN\"0,7", "tnn", {"ANN", "0", "7"}},
        {"blanks and a comma after the closing quote", "\"ANN\" \t,7", "tn", {"ANN", "7"}},
        {"quotes allow commas and blanks", "\"a, b\",1", "tn", {"a, b", "1"}},
        {"a later quote is a character", "AB\"C,1", "tn", {"AB\"C", "1"}},
        {"an unquoted blank ends a text field", "JOE SMITH,1", "ttn", {"JOE", "SMITH", "1"}},
        {"a quote after leading blanks opens", "  \"a b\"", "t", {"a b"}},
        {"an open quote runs to the end", "\"ANN", "tt", {"ANN", ""}},
        {"a quoted number only closes its quotes", "\"12\"34,5", "nn", {"1234", "5"}},
        {"an over-long text drops its rest",
         longText + ",5",
         "tn",
         {longText.substr(0, TEXT_FIELD_LIMIT), "5"}},
        {"an over-long quoted text drops commas too",
         "\"" + longText + "," + longText + "\",9",
         "tn",
         {longText.substr(0, TEXT_FIELD_LIMIT), "9"}},
        {"an over-long number drops its rest",
         longNumber + ",7",
         "nn",
         {std::to_string(static_cast<int64_t>(numberValue(longNumber.substr(0, 22)))), "7"}},
        {"typed: leading blanks dropped, the rest kept", "  Joe  ", "y", {"Joe  "}},
        {"typed: inner blanks kept", "  cave 2", "y", {"cave 2"}},
        {"typed: the first comma ends", "Smith, John", "y", {"Smith"}},
        {"typed: quotes take commas", "\"Smith, John\"", "y", {"Smith, John"}},
        {"typed: a leading comma is an empty name", ",abc", "y", {""}},
        {"typed: blanks only", "    ", "y", {""}},
        {"typed: a later quote kept", "Jo\"e", "y", {"Jo\"e"}},
        {"typed: over-long", longText, "y", {longText.substr(0, TEXT_FIELD_LIMIT)}},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        // With "5\n\n6" and "nnn" the first read takes 5 and its line end, the second meets the
        // other line end at once and gives 0, and the third gives 6.
        FieldSource source = {c.data, 0};
        std::vector<std::string> got;
        for (char kind : c.kinds) {
            got.push_back(readAs(source, kind));
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST(FieldReader, ConvertsNumbers) {
    const std::vector<std::pair<std::string, int64_t>> cases = {
        {"7", 7},
        {"+7", 7},
        {"-12", -12},
        {"007", 7},
        {"12abc", 12},
        {"1.2.3", 1},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"-.", 0},
        {"0.5", 0},
        {"1.5", 2},
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"-3.5", -4},
        {"2.5000001", 3},
        {"2.4999999", 2},
        {".6", 1},
        {"7.", 7},
        {"4294967296.5", 4294967296},
        {"&H1F", 31},
        {"&hff", 255},
        {"&O17", 15},
        {"&o8", 0},
        {"&B101", 5},
        {"&b102", 2},
        {"&HG", 0},
        {"&X1", 0},
        {"&", 0},
        {"&H-1", 0},
        {"99999999999999999999", 7766279631452241919},  // (10^20 - 1) mod 2^64
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(static_cast<int64_t>(numberValue(text)), value) << text;
    }
}

}  // namespace
}  // namespace glyphcave
