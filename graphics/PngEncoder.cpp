// PngEncoder: libpng writing into memory, row by row.
#include "graphics/PngEncoder.h"

#include <png.h>

#include <csetjmp>

namespace
{
// Libpng's write callback: appends each chunk of output to the vector given to png_set_write_fn as
// the io pointer.
void AppendBytes(png_structp writer, png_bytep bytes, png_size_t count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(writer));
    out->insert(out->end(), bytes, bytes + count);
}

// Output goes to memory, so a flush has nothing to do.
void FlushNothing(png_structp) {}
} // namespace

bool EncodePng(const uint32_t* argb, int width, int height, std::vector<uint8_t>& png)
{
    // Emptied first, so every false return leaves png empty.
    png.clear();
    if (!argb || width <= 0 || height <= 0)
        return false;
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    // A null writer also leaves info null, so this one test covers both failed creations.
    if (!info)
    {
        png_destroy_write_struct(&writer, nullptr);
        return false;
    }
    // Three bytes a pixel for RGB.
    std::vector<png_byte> row(size_t(width) * 3);
    // libpng reports its failures by jumping back here; nothing with a destructor is made after it.
    if (setjmp(png_jmpbuf(writer)))
    {
        png_destroy_write_struct(&writer, &info);
        // Drops any bytes appended before the failure.
        png.clear();
        return false;
    }
    png_set_write_fn(writer, &png, &AppendBytes, &FlushNothing);
    png_set_IHDR(writer, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer, info);
    for (int y = 0; y < height; ++y)
    {
        const uint32_t* pixels = argb + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
        {
            // The byte casts keep the low eight bits of each shift: 0xFF336699 gives 0x33, 0x66,
            // 0x99, and the alpha 0xFF is lost.
            row[size_t(x) * 3] = png_byte(pixels[x] >> 16);
            row[size_t(x) * 3 + 1] = png_byte(pixels[x] >> 8);
            row[size_t(x) * 3 + 2] = png_byte(pixels[x]);
        }
        png_write_row(writer, row.data());
    }
    // Writes the file's closing chunk after the last row.
    png_write_end(writer, nullptr);
    png_destroy_write_struct(&writer, &info);
    return true;
}
