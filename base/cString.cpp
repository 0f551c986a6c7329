// cString: short texts inline, longer ones in blocks of the tracking allocator of at least 41 bytes.
#include "base/cString.h"

#include "base/TrackedAllocator.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

namespace
{
// Every heap block holds at least 41 bytes, so a text that grows a little past the inline capacity
// does not reallocate on each append.
constexpr int kMinimumAllocation = 41;

int TextLength(const char* text)
{
    return text ? int(std::strlen(text)) : 0;
}
} // namespace

cString::cString(const char* text)
{
    Assign(text, TextLength(text));
}

cString::cString(const char* text, int count)
{
    Assign(text, count);
}

cString::cString(const cString& other)
{
    Assign(other.Text(), other.Length());
}

// The storage holds no pointer to itself, so copying its bytes moves the string. Zeroing the
// source leaves it as the empty text, so it frees no block that now belongs to this string.
cString::cString(cString&& other) noexcept
{
    std::memcpy(storage, other.storage, sizeof storage);
    std::memset(other.storage, 0, sizeof other.storage);
}

cString::~cString()
{
    if (OnHeap())
        TrackedFree(HeapData());
}

cString& cString::operator=(const cString& other)
{
    if (this != &other)
        Assign(other.Text(), other.Length());
    return *this;
}

cString& cString::operator=(cString&& other) noexcept
{
    if (this != &other)
    {
        // This frees any block of our own first, because the bytes copied next overwrite its
        // address.
        Release();
        std::memcpy(storage, other.storage, sizeof storage);
        std::memset(other.storage, 0, sizeof other.storage);
    }
    return *this;
}

cString& cString::operator=(const char* text)
{
    Assign(text, TextLength(text));
    return *this;
}

cString& cString::operator+=(const cString& other)
{
    if (this == &other)
    {
        const cString copy(other);
        Append(copy.Text(), copy.Length());
        return *this;
    }
    Append(other.Text(), other.Length());
    return *this;
}

cString& cString::operator+=(const char* text)
{
    Append(text, TextLength(text));
    return *this;
}

cString& cString::operator+=(char character)
{
    Append(&character, 1);
    return *this;
}

// A text that outgrows the storage moves to a block of at least 41 bytes; a heap text grows its block.
char* cString::Reserve(int count)
{
    // For example, a count of 20 asks for 41 bytes, and a count of 50 asks for 51, one more for
    // the terminator.
    const int wanted = count + 1 > kMinimumAllocation ? count + 1 : kMinimumAllocation;
    if (OnHeap())
    {
        char* block = static_cast<char*>(TrackedRealloc(HeapData(), size_t(wanted), "cString", __LINE__));
        // The block may move, so its new address is written back. The stored length is left for
        // SetLength to update.
        std::memcpy(storage, &block, sizeof block);
        return block;
    }
    if (count <= kInlineCapacity)
        return storage;
    // The inline length sits in the mark byte. Exactly that many bytes are carried into the new
    // block before the address, the length and kOnHeap overwrite the storage.
    const int32_t kept = Mark();
    char* block = static_cast<char*>(TrackedRealloc(nullptr, size_t(wanted), "cString", __LINE__));
    std::memcpy(block, storage, size_t(kept));
    std::memcpy(storage, &block, sizeof block);
    std::memcpy(storage + sizeof block, &kept, sizeof kept);
    storage[kMarkByte] = char(kOnHeap);
    return block;
}

void cString::SetHeapLength(int count)
{
    HeapData()[count] = 0;
    const int32_t heapLength = count;
    std::memcpy(storage + sizeof(char*), &heapLength, sizeof heapLength);
}

void cString::SetLength(int count)
{
    if (OnHeap())
    {
        SetHeapLength(count);
        return;
    }
    // Zeroing every inline byte from count up to the mark keeps the rule that operator== relies
    // on: equal inline texts have equal storages. Count is at most 14 here, because Reserve moves
    // longer texts to the heap.
    std::memset(storage + count, 0, size_t(kMarkByte - count));
    storage[kMarkByte] = char(count);
}

void cString::Release()
{
    if (OnHeap())
        TrackedFree(HeapData());
    std::memset(storage, 0, sizeof storage);
}

void cString::Assign(const char* text, int count)
{
    // An empty or negative count clears the string. This also frees a heap block, so only
    // non-empty assignments keep it.
    if (!text || count <= 0)
    {
        Clear();
        return;
    }
    const char* own = Text();
    // The source lies inside our own text. Reserve may resize and move the block, so the source is
    // copied out first.
    if (text >= own && text < own + Length())
    {
        const cString copy(text, count);
        *this = copy;
        return;
    }
    // A heap block is kept (and resized), so a string reused for texts of any length, such as a
    // scratch key, allocates once.
    char* buffer = Reserve(count);
    std::memcpy(buffer, text, size_t(count));
    SetLength(count);
}

void cString::Append(const char* text, int count)
{
    if (!text || count <= 0)
        return;
    const char* own = Text();
    const int length = Length();
    // Same as in Assign: the source would move with our block if Reserve reallocates it.
    if (text >= own && text < own + length)
    {
        const cString copy(text, count);
        Append(copy.Text(), copy.Length());
        return;
    }
    char* buffer = Reserve(length + count);
    std::memcpy(buffer + length, text, size_t(count));
    SetLength(length + count);
}

void cString::Clear()
{
    Release();
}

cString cString::Left(int count) const
{
    const int length = Length();
    // A negative count reaches Assign, which gives the empty string.
    if (count > length)
        count = length;
    return cString(Text(), count);
}

cString cString::Right(int count) const
{
    const int length = Length();
    if (count > length)
        count = length;
    if (count <= 0)
        return cString();
    // For "abcdef" and a count of 3, this starts at byte 3 and gives "def".
    return cString(Text() + length - count, count);
}

cString cString::Mid(int start, int count) const
{
    const int length = Length();
    if (start < 0)
        start = 0;
    if (start >= length)
        return cString();
    // A negative count means the rest: Mid(2) of "abcdef" gives "cdef".
    if (count < 0 || count > length - start)
        count = length - start;
    return cString(Text() + start, count);
}

bool cString::EqualsSlowly(const cString& other) const
{
    const int length = Length();
    return length == other.Length() &&
           (length == 0 || std::memcmp(Text(), other.Text(), size_t(length)) == 0);
}

bool cString::operator==(const char* text) const
{
    const int length = Length();
    const int otherLength = TextLength(text);
    return length == otherLength && (length == 0 || std::memcmp(Text(), text, size_t(length)) == 0);
}

int cString::CompareBytes(const char* left, int leftLength, const char* right, int rightLength)
{
    const int common = leftLength < rightLength ? leftLength : rightLength;
    const int order = common > 0 ? std::memcmp(left, right, size_t(common)) : 0;
    if (order != 0)
        return order;
    // When the common bytes match, the shorter text comes first: "ab" is before "abc".
    return leftLength < rightLength ? -1 : leftLength > rightLength ? 1 : 0;
}

int cString::Compare(const cString& other) const
{
    return CompareBytes(Text(), Length(), other.Text(), other.Length());
}

int cString::Compare(const char* text) const
{
    // A null text compares as the empty text.
    return CompareBytes(Text(), Length(), text ? text : "", TextLength(text));
}

cString cString::Format(const char* format, ...)
{
    char small[256];
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf returns the full length without the terminator, even when the text was cut to fit
    // small.
    const int needed = std::vsnprintf(small, sizeof small, format, arguments);
    va_end(arguments);
    if (needed < 0)
        return cString();
    // Any text up to 255 bytes is taken from small. Only longer ones are formatted a second time.
    if (needed < int(sizeof small))
        return cString(small, needed);
    cString result;
    char* buffer = result.Reserve(needed);
    // The first call used up the argument list, so it is started again.
    va_start(arguments, format);
    // For needed 300, the block Reserve gave holds 301 bytes, so the whole text and its terminator
    // fit.
    std::vsnprintf(buffer, size_t(needed) + 1, format, arguments);
    va_end(arguments);
    result.SetHeapLength(needed); // past the inline capacity: the text is on the heap
    return result;
}

cString operator+(const cString& left, const cString& right)
{
    cString result(left);
    result += right;
    return result;
}

cString operator+(const cString& left, const char* right)
{
    cString result(left);
    result += right;
    return result;
}

cString operator+(const char* left, const cString& right)
{
    cString result(left);
    result += right;
    return result;
}
