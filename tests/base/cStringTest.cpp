// Tests of cString: the empty rule, inline texts, the minimum allocation, ordering and substrings.
#include "base/TrackedAllocator.h"
#include "base/cString.h"

#include <gtest/gtest.h>

#include <string>

// A default string and one assigned an empty text both report zero length and give a Text() that
// is a real empty C string, not null.
TEST(cString, EmptyHasNoBufferButAnEmptyText)
{
    cString empty;
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_STREQ(empty.Text(), "");
    EXPECT_TRUE(empty == "");
    // Empty strings compare equal however they were made, whether against a literal or another
    // cString.
    EXPECT_TRUE(empty == cString(""));
    cString assigned("abc");
    assigned = "";
    EXPECT_TRUE(assigned.IsEmpty());
    EXPECT_STREQ(assigned.Text(), "");
}

TEST(cString, FortyCharactersFitTheMinimumBlockAndTheFortyFirstAsksForFortyTwoBytes)
{
    // Forty characters plus the terminator ask for 41 bytes; TrackedBlockSize reports the size
    // asked for, as the 42 below shows on the same block.
    cString text(std::string(40, 'x').c_str());
    EXPECT_EQ(TrackedBlockSize(text.Text()), 41u);
    const char* before = text.Text();
    // The 41st character needs 42 bytes; the block grows in place, so the pointer stays and only
    // the recorded size changes.
    text += 'y';
    EXPECT_EQ(text.Length(), 41);
    EXPECT_EQ(TrackedBlockSize(text.Text()), 42u);
    EXPECT_EQ(text.Text(), before) << "the block's size class still holds 42 bytes";
    // With 14 bytes of inline room, 15 characters would need only 16 bytes, yet the first heap
    // text already asks for the 41-byte minimum.
    cString firstOnHeap(std::string(cString::kInlineCapacity + 1, 'x').c_str());
    EXPECT_EQ(TrackedBlockSize(firstOnHeap.Text()), 41u) << "the first text past the inline room";
}

// Lengths around the inline room (14 bytes) and the minimum block (40): every way of making,
// copying, moving and growing a string must keep the text, whichever side of each limit it ends on.
TEST(cString, CopiesMovesAndGrowthAcrossTheInlineLimitKeepTheText)
{
    // 14 still fits inline and 15 does not, 40 and 41 straddle the minimum block, and 16 and 100
    // lie clear of both limits.
    const int lengths[] = {1, 7, 13, 14, 15, 16, 40, 41, 100};
    for (const int length : lengths)
    {
        SCOPED_TRACE(length);
        std::string expected;
        // Characters cycle a..z, so any shift or lost byte changes the text.
        for (int i = 0; i < length; ++i)
            expected += char('a' + i % 26);
        const cString original(expected.c_str());
        EXPECT_EQ(original.Length(), length);
        EXPECT_STREQ(original.Text(), expected.c_str());
        EXPECT_EQ(original.Last(), expected.back());

        cString copy(original);
        EXPECT_TRUE(copy == original);
        // Inline texts live inside each object and heap texts get a block of their own, so the
        // pointers differ either way.
        EXPECT_NE(copy.Text(), original.Text()) << "a copy has a buffer of its own";

        cString moved(std::move(copy));
        EXPECT_STREQ(moved.Text(), expected.c_str());
        EXPECT_TRUE(copy.IsEmpty()) << "a moved-from string is empty";
        EXPECT_STREQ(copy.Text(), "");

        // The target already holds a heap text, so the move assignment meets an occupied block for
        // both inline and heap sources.
        cString assigned("old text longer than the inline room");
        assigned = std::move(moved);
        EXPECT_STREQ(assigned.Text(), expected.c_str());
        EXPECT_TRUE(moved.IsEmpty());
        assigned = std::move(assigned);
        EXPECT_STREQ(assigned.Text(), expected.c_str()) << "moving into itself keeps the text";

        // Growing one byte at a time across both limits, then shrinking by assignment.
        cString grown;
        // For the longer lengths, appending one byte at a time crosses the 14 and 40 limits on the
        // way.
        for (const char c : expected)
            grown += c;
        EXPECT_STREQ(grown.Text(), expected.c_str());
        EXPECT_TRUE(grown == original);
        EXPECT_EQ(grown.Compare(original), 0);
        // The string appends itself while its own buffer is being written; at 14 or 40 the doubled
        // text also outgrows its storage.
        grown += grown;
        EXPECT_EQ(grown.Length(), 2 * length);
        EXPECT_STREQ(grown.Text(), (expected + expected).c_str());
        grown = "ab";
        EXPECT_STREQ(grown.Text(), "ab");
        EXPECT_EQ(grown.Length(), 2);
        grown = original;
        EXPECT_STREQ(grown.Text(), expected.c_str());
        // The source starts one byte inside the string's own buffer: for length 7, "abcdefg"
        // becomes "bcdefg".
        grown.Assign(grown.Text() + 1, length - 1);
        EXPECT_STREQ(grown.Text(), expected.substr(1).c_str()) << "assigning a part of itself";
        grown.Clear();
        EXPECT_TRUE(grown.IsEmpty());
        EXPECT_STREQ(grown.Text(), "");
    }
}

TEST(cString, ShortTextsTakeNoBlockAndAHeapBlockStaysForShorterTexts)
{
    // This baseline counts live blocks in the size class that holds 41 bytes, so strings made
    // elsewhere do not disturb the difference.
    const int64_t before = GetTrackedClassStats(TrackedClassIndex(41)).blocksInUse;
    cString word("Unnamed");
    cString longest(std::string(cString::kInlineCapacity, 'x').c_str());
    EXPECT_EQ(GetTrackedClassStats(TrackedClassIndex(41)).blocksInUse, before);
    longest += 'y';
    EXPECT_EQ(GetTrackedClassStats(TrackedClassIndex(41)).blocksInUse, before + 1);
    // A string reused for texts of changing lengths (a scratch key) keeps its block.
    const char* block = longest.Text();
    // A shorter text keeps the heap block instead of going back inline.
    longest = "ab";
    EXPECT_EQ(longest.Text(), block);
    EXPECT_STREQ(longest.Text(), "ab");
    // 32 characters need 33 bytes, still within the block's 41.
    longest += std::string(30, 'z').c_str();
    EXPECT_EQ(longest.Text(), block);
    EXPECT_EQ(longest.Length(), 32);
}

// Equality must not depend on how a text came about: shortened in place, grown byte by byte, held in
// a kept heap block, or moved.
TEST(cString, EqualTextsCompareEqualHoweverTheyWereMade)
{
    // The texts are two characters, exactly the 14-byte inline room, one past it, and the empty
    // text.
    const char* texts[] = {"ab", "abcdefghijklmn", "abcdefghijklmno", ""};
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        const cString fresh(text);
        cString shortened("abcdefghijklmnopqrstuvwxyz and then some");
        shortened = text;
        cString shortenedInline("abcdefghijklm");
        shortenedInline = text;
        cString grown;
        for (const char* at = text; *at; ++at)
            grown += *at;
        // Left past the end returns the whole text as a temporary, which is then moved in.
        cString moved(cString(text).Left(100));
        const cString* made[] = {&shortened, &shortenedInline, &grown, &moved};
        for (const cString* other : made)
        {
            EXPECT_TRUE(*other == fresh);
            EXPECT_TRUE(fresh == *other);
            EXPECT_TRUE(*other == text);
            EXPECT_EQ(other->Compare(fresh), 0);
        }
        // One extra byte at the end must break equality both ways, so the comparison covers length
        // and not only a shared prefix.
        cString different(shortenedInline);
        different += "x";
        EXPECT_FALSE(different == fresh);
        EXPECT_FALSE(fresh == different);
    }
    // The three-byte string holds a zero byte: its stored length 3 against 2 decides, not strlen.
    EXPECT_FALSE(cString("ab\0", 3) == cString("ab")) << "a zero byte inside is part of the text";
}

TEST(cString, OrderIsByteWiseAndCaseSensitive)
{
    // 'I' (0x49) sorts before 'i' (0x69), and 'Z' (0x5A) before 'a' (0x61).
    EXPECT_LT(cString("Item").Compare("item"), 0);
    EXPECT_LT(cString("Zebra").Compare("apple"), 0);
    // 0xE9 is 233 unsigned, above 'z' at 122; read as a signed char it would be negative and sort
    // first.
    EXPECT_GT(cString("\xe9").Compare("z"), 0) << "bytes compare unsigned";
    EXPECT_FALSE(cString("item") == "Item");
    EXPECT_LT(cString("Item").Compare("Item1"), 0);
    EXPECT_GT(cString("Item\0", 5).Compare("Item"), 0) << "a zero byte inside counts like any other";
    // At index 4 the zero byte meets '1', so the five-byte text sorts first.
    EXPECT_LT(cString("Item\0", 5).Compare("Item1"), 0);
}

TEST(cString, SubstringsAndConcatenation)
{
    // "Interpreter" has 11 characters: Left(5) is "Inter", Right(6) is "preter", Mid(5, 3) is
    // "pre".
    const cString text("Interpreter");
    EXPECT_TRUE(text.Left(5) == "Inter");
    EXPECT_TRUE(text.Right(6) == "preter");
    EXPECT_TRUE(text.Mid(5, 3) == "pre");
    EXPECT_TRUE(text.Mid(5) == "preter");
    // Counts past the end clamp: Left(100) gives all of the text, and Mid(50) and Right(0) give
    // empty strings.
    EXPECT_TRUE(text.Left(100) == text);
    EXPECT_TRUE(text.Mid(50).IsEmpty());
    EXPECT_TRUE(text.Right(0).IsEmpty());
    EXPECT_TRUE(cString("a") + "b" + cString("c") == "abc");
    cString self("ab");
    self += self;
    EXPECT_TRUE(self == "abab");
    // Two bytes are read from offset 1 of the string's own buffer: "abab" becomes "ba".
    self.Assign(self.Text() + 1, 2);
    EXPECT_TRUE(self == "ba");
}

TEST(cString, FormatGrowsPastItsStackBuffer)
{
    // 500 q's, a dash and a 7 make 502 characters, so the result must come out at full length
    // rather than cut short.
    const cString longText = cString::Format("%s-%d", std::string(500, 'q').c_str(), 7);
    EXPECT_EQ(longText.Length(), 502);
    EXPECT_TRUE(longText.Right(2) == "-7");
}
