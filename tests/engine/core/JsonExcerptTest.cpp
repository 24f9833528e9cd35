/*
 * Checks that a JSON value is quoted as compact text, cut at a byte limit with "..." added when it
 * does not fit.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/JsonExcerpt.h"

namespace engine {
namespace {

using nlohmann::json;

TEST(JsonExcerptTest, ShortValuesAreQuotedWholeAndLongOnesCut) {
    struct Case {
        json value;
        // Limits the bytes before the dots, opening quotes and brackets included: with 6, "[1,2,3"
        // is kept. With 4, the quote and one two-byte character take 3, and the next would reach
        // 5, so the cut falls at 3.
        size_t maxChars;
        std::string expected;
    };
    const Case cases[] = {
        {json(3), 60, "3"},
        {json(nullptr), 60, "null"},
        {json::parse(R"({"name": "a", "page": [1, 2]})"), 60, R"({"name":"a","page":[1,2]})"},
        {json::parse("[[], {}]"), 60, "[[],{}]"},
        {json::parse("[1, 2, 3, 4, 5, 6]"), 6, "[1,2,3..."},
        {json(std::string(100, 'x')), 8, "\"xxxxxxx..."},
        {json::parse(R"({"a very long key indeed": 1})"), 10, R"({"a very l...)"},
        // A cut never splits a character: "é" is two bytes.
        {json("\xc3\xa9\xc3\xa9\xc3\xa9"), 4, "\"\xc3\xa9..."},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonExcerpt(c.value, c.maxChars), c.expected) << c.value.dump();
}

TEST(JsonExcerptTest, ADocumentNestedFarDeeperThanTheStackAllowsIsQuotedShort) {
    constexpr size_t kDepth = 500000;
    // Writing this out in full with a recursive dump would take one call level per bracket, so the
    // excerpt has to stop early.
    const json deep = json::parse(std::string(kDepth, '[') + std::string(kDepth, ']'));
    EXPECT_EQ(JsonExcerpt(deep, 5), "[[[[[...");
}

}  // namespace
}  // namespace engine
