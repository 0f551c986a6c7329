// cTokenizer: the script token rules.
#include "script/cTokenizer.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace
{
// What each byte is to the tokeniser, looked up in one load rather than five comparisons.
enum CharacterKind : uint8_t
{
    kPlain,
    kSeparator,
    kQuote,
};

constexpr std::array<uint8_t, 256> kKinds = []
{
    std::array<uint8_t, 256> kinds{};
    kinds[uint8_t(' ')] = kinds[uint8_t(',')] = kinds[uint8_t('\t')] = kSeparator;
    kinds[uint8_t('"')] = kinds[uint8_t('\'')] = kQuote;
    return kinds;
}();

bool IsSeparator(char c)
{
    return kKinds[uint8_t(c)] == kSeparator;
}

bool IsQuote(char c)
{
    return kKinds[uint8_t(c)] == kQuote;
}

// Quoted tokens are assembled here; one per thread, reused for every token.
thread_local cArray<char> assembled(64);

// Appends a run of characters in one step rather than one growth check per character.
void AppendRun(cArray<char>& buffer, const char* from, const char* to)
{
    const int at = buffer.Count();
    const int length = int(to - from);
    if (length <= 0)
        return;
    buffer.SetCount(at + length);
    std::memcpy(buffer.Data() + at, from, size_t(length));
}

bool IsPlain(char c)
{
    return kKinds[uint8_t(c)] == kPlain;
}
} // namespace

bool cTokenizer::Next(const char*& token, int& length)
{
    // The common case: a plain token with no quote in it is handed out in place.
    while (cursor < end && IsSeparator(*cursor))
        ++cursor;
    const char* start = cursor;
    while (cursor < end && IsPlain(*cursor))
        ++cursor;
    if (cursor > start && (cursor == end || IsSeparator(*cursor)))
    {
        token = start;
        length = int(cursor - start);
        return true;
    }
    // A token that is all one quoted text (as saves write names) is handed out in place too: it ends
    // at the next quote of either kind, separators inside included.
    if (cursor == start && cursor < end && IsQuote(*cursor))
    {
        const char* closing = cursor + 1;
        while (closing < end && !IsQuote(*closing))
            ++closing;
        if (closing < end && closing > cursor + 1)
        {
            token = cursor + 1;
            length = int(closing - token);
            cursor = closing + 1;
            return true;
        }
    }
    cArray<char>& buffer = assembled;
    buffer.Clear();
    AppendRun(buffer, start, cursor);
    bool quoted = false;
    while (cursor < end)
    {
        // Plain characters belong to the token inside quotes and out.
        const char* run = cursor;
        while (cursor < end && IsPlain(*cursor))
            ++cursor;
        AppendRun(buffer, run, cursor);
        if (cursor == end)
            break;
        const char c = *cursor++;
        if (IsQuote(c))
        {
            if (!quoted)
            {
                quoted = true;
                continue;
            }
            quoted = false;
            if (buffer.Count() > 0)
                break;
            continue;
        }
        if (!quoted && IsSeparator(c))
        {
            if (buffer.Count() > 0)
                break;
            continue;
        }
        buffer.Add(c);
    }
    if (buffer.Count() == 0)
        return false;
    length = buffer.Count();
    buffer.Add(0);
    token = buffer.Data();
    return true;
}
