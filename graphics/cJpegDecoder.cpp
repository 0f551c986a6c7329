// cJpegDecoder: libjpeg-turbo's IJG interface with an error manager whose exit routine jumps back instead of ending the program.
#include "graphics/cJpegDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace
{
// The decoder may hold no more than this; a picture that needs more fails as out of memory.
constexpr long kMemoryLimit = 256L * 1024 * 1024;

struct ErrorManager
{
    jpeg_error_mgr standard;
    std::jmp_buf exitPoint;
    char message[JMSG_LENGTH_MAX];
    bool warned;
};

// libjpeg's fatal errors come here: the message is kept and control returns to Decode.
void ExitWithError(j_common_ptr info)
{
    ErrorManager* errors = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->exitPoint, 1);
}

// Warnings (a picture cut short, stray bytes between markers, bad data in a scan) leave a picture that
// libjpeg carries on decoding; the first is kept to be reported. Trace messages are not.
void KeepWarning(j_common_ptr info, int level)
{
    ErrorManager* errors = reinterpret_cast<ErrorManager*>(info->err);
    if (level >= 0 || errors->warned)
        return;
    errors->warned = true;
    info->err->format_message(info, errors->message);
}

// Everything between the jump target and the jumps lives in plain records: a jump skips no destructor.
struct DecodeState
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    cJpegDecoder::eResult failure;
};

cJpegDecoder::eResult ReadHeader(DecodeState& state, int maxSide)
{
    jpeg_read_header(&state.info, TRUE);
    if (state.info.image_width == 0 || state.info.image_height == 0 ||
        int(state.info.image_width) > maxSide || int(state.info.image_height) > maxSide)
    {
        std::snprintf(state.errors.message, sizeof state.errors.message,
                      "Picture of %ux%u is larger than %dx%d.", state.info.image_width,
                      state.info.image_height, maxSide, maxSide);
        return cJpegDecoder::eResult::TooLarge;
    }
    if (state.info.jpeg_color_space == JCS_CMYK || state.info.jpeg_color_space == JCS_YCCK)
    {
        std::snprintf(state.errors.message, sizeof state.errors.message, "CMYK pictures are not supported.");
        return cJpegDecoder::eResult::Corrupt;
    }
    state.info.out_color_space = JCS_RGB;
    return cJpegDecoder::eResult::Ok;
}

void ReadRows(DecodeState& state, cJpegDecoder::Picture& picture)
{
    jpeg_start_decompress(&state.info);
    const size_t rowBytes = size_t(state.info.output_width) * 3;
    picture.width = int(state.info.output_width);
    picture.height = int(state.info.output_height);
    picture.rgb.assign(rowBytes * size_t(picture.height), 0);
    while (state.info.output_scanline < state.info.output_height)
    {
        JSAMPROW row = picture.rgb.data() + rowBytes * state.info.output_scanline;
        jpeg_read_scanlines(&state.info, &row, 1);
    }
    jpeg_finish_decompress(&state.info);
}
} // namespace

cJpegDecoder::eResult cJpegDecoder::Decode(const uint8_t* bytes, size_t size, int maxSide, Picture& picture,
                                           std::string& message)
{
    picture = Picture();
    message.clear();
    if (!bytes || size == 0)
    {
        message = "The file is empty.";
        return eResult::Corrupt;
    }
    DecodeState state{};
    state.info.err = jpeg_std_error(&state.errors.standard);
    state.errors.standard.error_exit = &ExitWithError;
    state.errors.standard.emit_message = &KeepWarning;
    state.failure = eResult::Ok;

    if (setjmp(state.errors.exitPoint) == 0)
    {
        jpeg_create_decompress(&state.info);
        state.info.mem->max_memory_to_use = kMemoryLimit;
        jpeg_mem_src(&state.info, bytes, static_cast<unsigned long>(size));
        state.failure = ReadHeader(state, maxSide);
        if (state.failure == eResult::Ok)
            ReadRows(state, picture);
    }
    else
    {
        const int code = state.errors.standard.msg_code;
        state.failure = code == JERR_OUT_OF_MEMORY || code == JERR_BAD_ALLOC_CHUNK ? eResult::OutOfMemory
                                                                                   : eResult::Corrupt;
    }
    jpeg_destroy_decompress(&state.info);

    if (state.failure != eResult::Ok || state.errors.warned)
        message = state.errors.message;
    if (state.failure != eResult::Ok)
        picture = Picture();
    return state.failure;
}
