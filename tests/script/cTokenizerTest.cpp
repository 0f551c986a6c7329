// Tests of the script tokens and the two numeric readings of an argument.
#include "script/CommandArgument.h"
#include "script/cTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Copies each token by its length, so a token needs no zero terminator.
std::vector<std::string> Tokens(const std::string& text)
{
    cTokenizer tokenizer(text.data(), int(text.size()));
    std::vector<std::string> tokens;
    const char* token = nullptr;
    int length = 0;
    while (tokenizer.Next(token, length))
        tokens.emplace_back(token, size_t(length));
    return tokens;
}
} // namespace

TEST(cTokenizer, SeparatorsQuotesAndEmptyTokens)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> tokens;
    };
    // Space, tab and comma separate tokens; quoted text keeps them, an unclosed quote runs to the
    // end, and an empty quoted pair yields nothing. In abc"def ghi"jkl the quoted part joins the
    // word before it, but the closing quote ends the token, so jkl stands apart. In "x' y the
    // single quote ends the double-quoted text, giving x and y.
    const Case cases[] = {
        {"echo Hello World", {"echo", "Hello", "World"}},
        {"  sp\tPosition 1,2,3  ", {"sp", "Position", "1", "2", "3"}},
        {"echo \"Hello World\"", {"echo", "Hello World"}},
        {"echo 'Hello, World'", {"echo", "Hello, World"}},
        {"echo \"mixed' quotes", {"echo", "mixed", "quotes"}},
        {"sp Name \"\"", {"sp", "Name"}},
        {"a,,b", {"a", "b"}},
        {"abc\"def ghi\"jkl", {"abcdef ghi", "jkl"}},
        {"say \"unterminated text", {"say", "unterminated text"}},
        {"", {}},
        {" , \t ", {}},
        {"\"\"\"\"", {}},
        {"caf\xe9 \x01\x02", {"caf\xe9", "\x01\x02"}},
        {"sp \"Position\" 1", {"sp", "Position", "1"}},
        {"\"a\"b", {"a", "b"}},
        {"\"a, b\tc\"", {"a, b\tc"}},
        {"\"x' y", {"x", "y"}},
        {"\"\"x \"y", {"x", "y"}},
        {"'q'\"r s\"", {"q", "r s"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

TEST(CommandArgument, DecimalAndHexadecimalReadings)
{
    struct Case
    {
        const char* text;
        float value;
        uint32_t bits;
    };
    // bits is the hexadecimal reading of the same text: 1.5 stops at the point and gives 1, -3
    // wraps to 0xFFFFFFFD, ten F digits stop at 0xFFFFFFFF, and leading spaces are skipped in both
    // readings.
    const Case cases[] = {
        {"1.5", 1.5f, 0x1u},
        {"0.0f", 0.0f, 0x0u},
        {"FFFFFFFF", 0.0f, 4294967295u},
        {"ff000000", 0.0f, 0xFF000000u},
        // The decimal reading takes a sign, digits, a point and an exponent, nothing else: a
        // hexadecimal prefix stops it after the 0, and words that name no number read as 0.
        {"0x10", 0.0f, 16u},
        {"0x320", 0.0f, 0x320u},
        {"nan", 0.0f, 0u},
        {"inf", 0.0f, 0u},
        {"-infinite", 0.0f, 0u},
        {"nanny", 0.0f, 0u},
        {"-3", -3.0f, 0xFFFFFFFDu},
        {"word", 0.0f, 0u},
        {"1e3", 1000.0f, 0x1E3u},
        {"-.5e+1x", -5.0f, 0u},
        {"7.e", 7.0f, 7u},
        {"FFFFFFFFFF", 0.0f, 0xFFFFFFFFu},
        {"  12", 12.0f, 0x12u},
    };
    for (const Case& c : cases)
    {
        // text keeps the original string unchanged beside both readings.
        const CommandArgument argument{cString(c.text)};
        EXPECT_EQ(argument.value, c.value) << c.text;
        EXPECT_EQ(argument.bits, c.bits) << c.text;
        EXPECT_STREQ(argument.text.Text(), c.text);
    }
}

TEST(CommandArgument, IntegerValuesTruncateAndStopAtTheEndsOfTheRange)
{
    struct Case
    {
        const char* text;
        int32_t integer;
    };
    // IntegerValue truncates toward zero and clamps at the int32 limits. 2147483520 is exactly a
    // float and survives, while 1e39, beyond float range, still clamps to INT32_MAX; nan, inf and
    // word read 0 because their decimal reading is 0.
    const Case cases[] = {
        {"252.9", 252}, {"-7.9", -7}, {"1e30", INT32_MAX},        {"-1e30", INT32_MIN}, {"nan", 0},
        {"inf", 0},     {"word", 0},  {"2147483520", 2147483520}, {"1e39", INT32_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandArgument{cString(c.text)}.IntegerValue(), c.integer) << c.text;
}
