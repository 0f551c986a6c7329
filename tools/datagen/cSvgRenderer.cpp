// cSvgRenderer: draws an SVG document with librsvg over cairo into a picture, and encodes pictures as PNG.
#include "tools/datagen/cSvgRenderer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// Owns what librsvg and cairo hand out, so that every return lets go of it.
struct Drawing
{
    // Only the members that were set are released, so an early return from Render after partial
    // setup frees just what was made; the context is destroyed before its surface.
    ~Drawing()
    {
        if (context)
            cairo_destroy(context);
        if (surface)
            cairo_surface_destroy(surface);
        if (handle)
            g_object_unref(handle);
        if (fault)
            g_error_free(fault);
    }
    cairo_surface_t* surface = nullptr;
    cairo_t* context = nullptr;
    RsvgHandle* handle = nullptr;
    GError* fault = nullptr;
};

// Each colour channel is divided by alpha, with rounding. For example, premultiplied red 64 at
// alpha 128 gives (64 * 255 + 64) / 128 = 128. Alpha 0 gives 0, alpha 255 is returned as it is,
// and the clamp keeps a channel above its alpha at 255.
uint32_t Unpremultiplied(uint32_t pixel)
{
    const uint32_t alpha = pixel >> 24;
    if (alpha == 0)
        return 0;
    if (alpha == 255)
        return pixel;
    uint32_t result = alpha << 24;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const uint32_t channel = (((pixel >> shift) & 0xFF) * 255 + alpha / 2) / alpha;
        result |= (channel > 255 ? 255 : channel) << shift;
    }
    return result;
}

// Each channel is multiplied by alpha / 255, rounded to the nearest value. For example, red 128 at
// alpha 128 gives (16384 + 127) / 255 = 64, which Unpremultiplied turns back into 128.
uint32_t Premultiplied(uint32_t pixel)
{
    const uint32_t alpha = pixel >> 24;
    uint32_t result = alpha << 24;
    for (int shift = 0; shift < 24; shift += 8)
        result |= ((((pixel >> shift) & 0xFF) * alpha + 127) / 255) << shift;
    return result;
}

// The write callback for cairo's PNG stream: it appends each chunk to the std::string passed as
// closure and always reports success.
cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}
} // namespace

bool cSvgRenderer::Render(const std::string& document, int width, int height, int imageWidth, int imageHeight,
                          cImage& picture, std::string& error)
{
    Drawing drawing;
    drawing.handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document.data()),
                                               gsize(document.size()), &drawing.fault);
    if (!drawing.handle)
    {
        error = std::string("librsvg cannot read the document: ") +
                (drawing.fault ? drawing.fault->message : "no reason given") + ".";
        return false;
    }
    // When cairo cannot make the surface, the context made on it is in an error state too, so
    // checking the context's status covers both.
    drawing.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    drawing.context = cairo_create(drawing.surface);
    if (cairo_status(drawing.context) != CAIRO_STATUS_SUCCESS)
    {
        error = "cairo cannot make a " + std::to_string(width) + " x " + std::to_string(height) + " surface.";
        return false;
    }
    // The viewport is the image area rather than the whole surface, so the viewBox fits into
    // imageWidth x imageHeight and the rest of the width x height texture is left undrawn.
    const RsvgRectangle viewport{0.0, 0.0, double(imageWidth), double(imageHeight)};
    if (!rsvg_handle_render_document(drawing.handle, drawing.context, &viewport, &drawing.fault))
    {
        error = std::string("librsvg cannot draw the document: ") +
                (drawing.fault ? drawing.fault->message : "no reason given") + ".";
        return false;
    }
    // The flush ensures that cairo's drawing has reached the pixel memory before that memory is
    // read directly below.
    cairo_surface_flush(drawing.surface);
    picture = cImage(width, height, 0);
    picture.imageWidth = imageWidth;
    picture.imageHeight = imageHeight;
    const unsigned char* rows = cairo_image_surface_get_data(drawing.surface);
    // A row can be longer than width * 4 bytes, so each row's address is computed from the stride.
    const int stride = cairo_image_surface_get_stride(drawing.surface);
    for (int y = 0; y < height; ++y)
    {
        // cairo keeps premultiplied ARGB in the machine's own order, as one 32-bit value per pixel.
        const unsigned char* row = rows + size_t(y) * size_t(stride);
        for (int x = 0; x < width; ++x)
        {
            uint32_t pixel;
            // memcpy reads the 32-bit pixel in the machine's byte order, whatever the alignment.
            std::memcpy(&pixel, row + size_t(x) * 4, 4);
            picture.SetPixel(x, y, Unpremultiplied(pixel));
        }
    }
    return true;
}

void cSvgRenderer::BleedColour(cImage& picture, int passes)
{
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    // known marks pixels whose alpha is nonzero; only the colour of pixels with alpha 0 is ever
    // changed.
    std::vector<uint8_t> known(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            known[size_t(y) * size_t(width) + size_t(x)] = (picture.GetPixel(x, y) >> 24) != 0;
    for (int pass = 0; pass < passes; ++pass)
    {
        // Pixels filled during a pass are marked in next rather than in known, so they feed their
        // neighbours only on the following pass. Each pass therefore grows the filled band by one
        // pixel, and passes sets its depth.
        std::vector<uint8_t> next = known;
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                if (known[size_t(y) * size_t(width) + size_t(x)])
                    continue;
                uint32_t sum[3] = {0, 0, 0};
                uint32_t count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                {
                    for (int dx = -1; dx <= 1; ++dx)
                    {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height ||
                            !known[size_t(ny) * size_t(width) + size_t(nx)])
                            continue;
                        const uint32_t colour = picture.GetPixel(nx, ny);
                        sum[0] += (colour >> 16) & 0xFF;
                        sum[1] += (colour >> 8) & 0xFF;
                        sum[2] += colour & 0xFF;
                        ++count;
                    }
                }
                // A pixel with no known pixel among its eight neighbours waits for a later pass.
                if (count == 0)
                    continue;
                // Each channel is the rounded mean of the known neighbours; with reds of 100 and
                // 201, (301 + 1) / 2 = 151. The top byte stays 0, so the pixel remains fully
                // transparent.
                picture.SetPixel(x, y,
                                 ((sum[0] + count / 2) / count) << 16 | ((sum[1] + count / 2) / count) << 8 |
                                     ((sum[2] + count / 2) / count));
                next[size_t(y) * size_t(width) + size_t(x)] = 1;
            }
        }
        known.swap(next);
    }
}

std::string cSvgRenderer::EncodePng(const cImage& picture)
{
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.GetWidth(), picture.GetHeight());
    unsigned char* rows = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < picture.GetHeight(); ++y)
    {
        for (int x = 0; x < picture.GetWidth(); ++x)
        {
            // cairo's ARGB32 pixels are premultiplied, so the picture's straight alpha is
            // converted before it is stored.
            const uint32_t pixel = Premultiplied(picture.GetPixel(x, y));
            std::memcpy(rows + size_t(y) * size_t(stride) + size_t(x) * 4, &pixel, 4);
        }
    }
    // cairo is told that its pixel memory was written directly, before it encodes that memory.
    cairo_surface_mark_dirty(surface);
    std::string bytes;
    cairo_surface_write_to_png_stream(surface, Collect, &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}
