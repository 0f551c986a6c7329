// qorn_xwd_cells: counts the lit pixels in chosen cells of an X window dump (xwd), for checks of text drawn
// on screen.
//
//   qorn_xwd_cells FILE LEFT TOP CELL_WIDTH CELL_HEIGHT ROW FIRST COUNT
//
// Cells are CELL_WIDTH x CELL_HEIGHT pixels (fractions allowed) in a grid whose corner is (LEFT, TOP);
// a pixel belongs to the cell its centre lies in. Prints, for cells FIRST .. FIRST + COUNT - 1 of row
// ROW, how many of their pixels have a colour channel above 40 (of 255), separated by blanks. Exit 2 on a
// file it cannot read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr int kHeaderFields = 25;
constexpr unsigned kLit = 40;

struct Dump
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int bytesPerLine = 0;
    bool mostSignificantFirst = false;
    uint32_t masks[3] = {};
    std::vector<uint8_t> bytes;
    size_t pixelsAt = 0;
};

uint32_t BigEndian(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
           bytes[at + 3];
}

bool Read(const char* path, Dump& dump)
{
    std::ifstream file(path, std::ios::binary);
    dump.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (dump.bytes.size() < kHeaderFields * 4)
        return false;
    uint32_t field[kHeaderFields];
    for (int index = 0; index < kHeaderFields; ++index)
        field[index] = BigEndian(dump.bytes, size_t(index) * 4);
    // ZPixmap of 24 or 32 bits a pixel.
    if (field[2] != 2 || (field[11] != 32 && field[11] != 24))
        return false;
    dump.width = int(field[4]);
    dump.height = int(field[5]);
    dump.mostSignificantFirst = field[7] == 1;
    dump.bitsPerPixel = int(field[11]);
    dump.bytesPerLine = int(field[12]);
    dump.masks[0] = field[14];
    dump.masks[1] = field[15];
    dump.masks[2] = field[16];
    // The header (with the window's name), then the colour map of 12 bytes a colour.
    dump.pixelsAt = size_t(field[0]) + size_t(field[19]) * 12;
    return dump.pixelsAt + size_t(dump.height) * size_t(dump.bytesPerLine) <= dump.bytes.size();
}

uint32_t PixelValue(const Dump& dump, int x, int y)
{
    const int size = dump.bitsPerPixel / 8;
    const uint8_t* at =
        dump.bytes.data() + dump.pixelsAt + size_t(y) * size_t(dump.bytesPerLine) + size_t(x) * size_t(size);
    uint32_t value = 0;
    for (int index = 0; index < size; ++index)
    {
        const int shift = dump.mostSignificantFirst ? (size - 1 - index) * 8 : index * 8;
        value |= uint32_t(at[index]) << shift;
    }
    return value;
}

// Each channel scaled to 0..255 by its mask.
bool Lit(const Dump& dump, uint32_t value)
{
    for (uint32_t mask : dump.masks)
    {
        if (mask == 0)
            continue;
        int shift = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        const uint32_t top = mask >> shift;
        if ((value & mask) >> shift > kLit * top / 255)
            return true;
    }
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 9)
    {
        std::fprintf(stderr, "usage: %s FILE LEFT TOP CELL_WIDTH CELL_HEIGHT ROW FIRST COUNT\n", argv[0]);
        return 2;
    }
    Dump dump;
    if (!Read(argv[1], dump))
    {
        std::fprintf(stderr, "%s: not a 24- or 32-bit ZPixmap window dump\n", argv[1]);
        return 2;
    }
    const double left = std::atof(argv[2]);
    const double top = std::atof(argv[3]);
    const double cellWidth = std::atof(argv[4]);
    const double cellHeight = std::atof(argv[5]);
    const int row = std::atoi(argv[6]);
    const int first = std::atoi(argv[7]);
    const int count = std::atoi(argv[8]);
    std::string out;
    for (int cell = first; cell < first + count; ++cell)
    {
        int lit = 0;
        for (int y = 0; y < dump.height; ++y)
        {
            const double centreY = y + 0.5;
            if (centreY < top + row * cellHeight || centreY >= top + (row + 1) * cellHeight)
                continue;
            for (int x = 0; x < dump.width; ++x)
            {
                const double centreX = x + 0.5;
                if (centreX >= left + cell * cellWidth && centreX < left + (cell + 1) * cellWidth &&
                    Lit(dump, PixelValue(dump, x, y)))
                    ++lit;
            }
        }
        out += (out.empty() ? "" : " ") + std::to_string(lit);
    }
    std::printf("%s\n", out.c_str());
    return 0;
}
