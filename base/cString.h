// cString: the engine's 8-bit string; short texts live inside it, longer ones on the heap; byte-wise order.
#pragma once

#include <cstdint>
#include <cstring>

class cString
{
public:
    cString() = default;
    cString(const char* text);
    cString(const char* text, int count);
    cString(const cString& other);
    cString(cString&& other) noexcept;
    ~cString();

    cString& operator=(const cString& other);
    cString& operator=(cString&& other) noexcept;
    cString& operator=(const char* text);

    cString& operator+=(const cString& other);
    cString& operator+=(const char* text);
    cString& operator+=(char character);

    void Assign(const char* text, int count);
    void Append(const char* text, int count);
    void Clear();

    // The text is never null: an empty string yields an empty text. The pointer stays valid until the
    // string is changed, moved from or destroyed.
    const char* Text() const { return OnHeap() ? HeapData() : storage; }
    int Length() const { return OnHeap() ? HeapLength() : int(Mark()); }
    bool IsEmpty() const { return Mark() == 0; }
    // Reads bytes 0..Length()-1 without bounds check; callers check the index.
    char operator[](int index) const { return Text()[index]; }
    // The last byte, or 0 for an empty string.
    char Last() const
    {
        const int length = Length();
        return length ? Text()[length - 1] : 0;
    }

    cString Left(int count) const;
    cString Right(int count) const;
    cString Mid(int start, int count = -1) const;

    // Lengths first, then bytes.
    bool operator==(const cString& other) const
    {
        // Two inline texts are equal exactly when their storages are: the bytes after an inline
        // terminator are always zero, and the last byte holds the length.
        if (!OnHeap() && !other.OnHeap())
            return std::memcmp(storage, other.storage, sizeof storage) == 0;
        return EqualsSlowly(other);
    }
    bool operator==(const char* text) const;
    bool operator!=(const cString& other) const { return !(*this == other); }
    bool operator!=(const char* text) const { return !(*this == text); }
    // Unsigned byte-wise comparison, as the C library's string comparison: <0, 0, >0. Every byte
    // counts, so a text with a zero byte inside never equals the text before that byte.
    int Compare(const cString& other) const;
    int Compare(const char* text) const;
    bool operator<(const cString& other) const { return Compare(other) < 0; }

    // The byte-wise order of two texts of known lengths; a shorter prefix comes first.
    static int CompareBytes(const char* left, int leftLength, const char* right, int rightLength);

    // printf-style formatting into a new string.
    static cString Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Texts of up to this many bytes are held inside the string, without a heap block.
    static constexpr int kInlineCapacity = 14;

private:
    // The storage holds either an inline text (its bytes, zeros up to the last byte, and in the last
    // byte its length) or a heap text (the block's address, then its length, and kOnHeap in the last byte).
    // All zeros is the empty text. Nothing points into the storage itself, so a string may be moved
    // as bytes.
    static constexpr uint8_t kOnHeap = 0xff;
    static constexpr int kMarkByte = 15;

    uint8_t Mark() const { return uint8_t(storage[kMarkByte]); }
    bool OnHeap() const { return Mark() == kOnHeap; }
    char* HeapData() const
    {
        char* block;
        std::memcpy(&block, storage, sizeof block);
        return block;
    }
    int32_t HeapLength() const
    {
        int32_t heapLength;
        std::memcpy(&heapLength, storage + sizeof(char*), sizeof heapLength);
        return heapLength;
    }
    bool EqualsSlowly(const cString& other) const;
    // Room for count bytes and the terminator, keeping the text held now; returns the buffer.
    char* Reserve(int count);
    // Ends the text at count bytes (count fits the buffer).
    void SetLength(int count);
    void SetHeapLength(int count);
    // Releases a heap block and leaves the empty text.
    void Release();

    alignas(char*) char storage[16] = {};
};

static_assert(sizeof(cString) == 16, "a string is as large as a pointer and a length");

cString operator+(const cString& left, const cString& right);
cString operator+(const cString& left, const char* right);
cString operator+(const char* left, const cString& right);
