// JpegWriter: pictures encoded with libjpeg-turbo itself, for the JPEG import's tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

// Encodes width x height pixels given as 0xRRGGBB by pixel(x, y), or their red byte as grey.
inline std::string EncodeJpeg(int width, int height, const std::function<uint32_t(int, int)>& pixel,
                              bool greyscale = false, int quality = 100)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // jpeg_std_error installs libjpeg's default handler, whose fatal-error path exits the process,
    // so a bad width, height or quality ends the test run instead of returning.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows buffer itself; buffer and size hold the finished stream only
    // once jpeg_finish_compress has run.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = greyscale ? 1 : 3;
    info.in_color_space = greyscale ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults picks its colour settings from in_color_space, so it must come after that
    // field is set.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // Sized for three bytes a pixel; a greyscale row uses only the first width bytes.
    std::vector<unsigned char> row(size_t(width) * 3);
    while (info.next_scanline < info.image_height)
    {
        const int y = int(info.next_scanline);
        for (int x = 0; x < width; ++x)
        {
            const uint32_t rgb = pixel(x, y);
            if (greyscale)
            {
                // Grey keeps the red byte alone: 0x336699 gives 0x33.
                row[size_t(x)] = (unsigned char)(rgb >> 16);
                continue;
            }
            row[size_t(x) * 3] = (unsigned char)(rgb >> 16);
            row[size_t(x) * 3 + 1] = (unsigned char)(rgb >> 8);
            row[size_t(x) * 3 + 2] = (unsigned char)rgb;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The bytes are copied out before the buffer libjpeg allocated is released with free.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}
