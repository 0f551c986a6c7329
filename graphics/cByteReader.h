// cByteReader: reads little-endian values from a block of bytes and never past its end.
#pragma once

#include <cstdint>
#include <cstring>

// Every read checks the remaining size first and fails without moving when the bytes are not there, so
// a damaged file can make a reader stop but never read out of bounds.
class cByteReader
{
public:
    cByteReader(const uint8_t* bytes, int64_t size) : data(bytes), end(bytes && size > 0 ? size : 0) {}

    int64_t Remaining() const { return end - position; }
    bool AtEnd() const { return position >= end; }

    bool Bytes(void* target, int64_t count)
    {
        if (count < 0 || count > Remaining())
            return false;
        if (count > 0)
            std::memcpy(target, data + position, size_t(count));
        position += count;
        return true;
    }
    // The next count bytes where they lie, passed over; nullptr, without moving, when they are not there.
    const uint8_t* Take(int64_t count)
    {
        if (count < 0 || count > Remaining())
            return nullptr;
        const uint8_t* taken = data + position;
        position += count;
        return taken;
    }
    bool Skip(int64_t count)
    {
        if (count < 0 || count > Remaining())
            return false;
        position += count;
        return true;
    }
    bool Int32(int32_t& value)
    {
        uint8_t b[4];
        if (!Bytes(b, 4))
            return false;
        value = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
        return true;
    }
    bool Float(float& value)
    {
        int32_t bits = 0;
        if (!Int32(bits))
            return false;
        std::memcpy(&value, &bits, 4);
        return true;
    }
    // Whether count records of recordSize bytes can still be read.
    bool Holds(int64_t count, int64_t recordSize) const
    {
        return count >= 0 && recordSize > 0 && count <= Remaining() / recordSize;
    }

private:
    const uint8_t* data;
    int64_t end;
    int64_t position = 0;
};
