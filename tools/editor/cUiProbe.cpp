// cUiProbe: the widget record and the frame's pixels.
#include "tools/editor/cUiProbe.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <cstdio>
#include <png.h>

// Clears only the recording map; Find keeps answering from the shown map, the last frame that
// EndFrame swapped in.
void cUiProbe::BeginFrame()
{
    recording.clear();
}

void cUiProbe::Record(const std::string& key, float left, float top, float right, float bottom,
                      const std::string& text)
{
    // operator[] creates the entry on first use, so a key recorded twice in one frame keeps the
    // later rectangle and text.
    Widget& widget = recording[key];
    widget.left = left;
    widget.top = top;
    widget.right = right;
    widget.bottom = bottom;
    widget.text = text;
}

void cUiProbe::EndFrame()
{
    // The swap makes this frame's record the one Find reads; the old shown map lands in recording
    // and is cleared by the next BeginFrame.
    shown.swap(recording);
}

const cUiProbe::Widget* cUiProbe::Find(const std::string& key) const
{
    const auto found = shown.find(key);
    return found == shown.end() ? nullptr : &found->second;
}

void cUiProbe::CaptureFrame(int width, int height)
{
    using ReadPixels = void(APIENTRY*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
    using PixelStore = void(APIENTRY*)(GLenum, GLint);
    // Both entry points are resolved on the first call and kept for every later call.
    static const auto readPixels = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
    static const auto pixelStore = reinterpret_cast<PixelStore>(SDL_GL_GetProcAddress("glPixelStorei"));
    // When either call is missing or the size is not positive, the previous capture and its size
    // stay as they were.
    if (!readPixels || !pixelStore || width <= 0 || height <= 0)
        return;
    frameWidth = width;
    frameHeight = height;
    pixels.assign(size_t(width) * size_t(height) * 4, 0);
    // With alignment 1 each row is exactly width * 4 bytes, matching the buffer just sized.
    pixelStore(GL_PACK_ALIGNMENT, 1);
    readPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // What the window shows is opaque, whatever alpha the blending left behind.
    for (size_t at = 3; at < pixels.size(); at += 4)
        pixels[at] = 255;
}

bool cUiProbe::Pixel(int x, int y, uint8_t rgb[3]) const
{
    if (x < 0 || y < 0 || x >= frameWidth || y >= frameHeight)
        return false;
    // GL rows run bottom first, so window row y is stored as row frameHeight - 1 - y; in a frame
    // 100 high, y = 0 reads stored row 99.
    const size_t at = (size_t(frameHeight - 1 - y) * size_t(frameWidth) + size_t(x)) * 4;
    for (int channel = 0; channel < 3; ++channel)
        rgb[channel] = pixels[at + size_t(channel)];
    return true;
}

bool cUiProbe::SavePng(const std::string& path) const
{
    if (frameWidth <= 0 || frameHeight <= 0)
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng jumps back here on any later write error, so that path also frees its structures,
    // closes the file and returns false.
    if (!png || !info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(frameWidth), png_uint_32(frameHeight), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The frame's rows come bottom first; a picture's top first.
    for (int row = frameHeight - 1; row >= 0; --row)
    {
        const uint8_t* line = pixels.data() + size_t(row) * size_t(frameWidth) * 4;
        png_write_row(png, const_cast<png_bytep>(line));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The close's result counts, so a failed final flush reports failure.
    return std::fclose(file) == 0;
}
