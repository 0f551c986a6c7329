// cVorbisEncoder: turns samples into an Ogg Vorbis file in memory, the same bytes on every run.
#include "tools/datagen/cVorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace
{
// Frames handed to libvorbis per Write call. A 10000-frame signal goes in as chunks of 4096, 4096
// and 1808 frames.
constexpr long kChunkFrames = 4096;

// An Ogg page has its header and body in separate buffers. The file is the two appended in that
// order, page after page.
void AppendPage(const ogg_page& page, std::string& bytes)
{
    bytes.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    bytes.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
}

// The libvorbis objects of one stream, cleared in reverse order however the encoding ends.
class cEncoderState
{
public:
    // info and comment are set up here because the destructor always clears them. dsp, block and
    // stream are set up only in Start, and the flags record that.
    cEncoderState()
    {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    // The two flags record how far Start got, so a Start that fails partway clears only what it
    // initialised. The clears run in the reverse order of initialisation.
    ~cEncoderState()
    {
        if (streamReady)
            ogg_stream_clear(&stream);
        if (analysisReady)
        {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    cEncoderState(const cEncoderState&) = delete;
    cEncoderState& operator=(const cEncoderState&) = delete;

    // Call this once, before Write and Finish. It returns false if libvorbisenc rejects the
    // channel count, rate or quality, and in that case nothing is appended to bytes. serial
    // becomes the Ogg stream's serial number.
    bool Start(int channels, int rate, float quality, uint32_t serial, std::string& bytes)
    {
        if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0)
            return false;
        if (vorbis_analysis_init(&dsp, &info) != 0)
            return false;
        vorbis_block_init(&dsp, &block);
        // Set only after both dsp and block exist, because the destructor clears them as a pair.
        analysisReady = true;
        ogg_stream_init(&stream, int(serial));
        streamReady = true;
        ogg_packet header;
        ogg_packet commentHeader;
        ogg_packet codeHeader;
        // Vorbis needs three header packets at the start of the stream: identification, comment
        // and codebooks. They go into the stream in this order.
        vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &commentHeader);
        ogg_stream_packetin(&stream, &codeHeader);
        // The headers get pages of their own, so that audio starts on a fresh page.
        ogg_page page;
        while (ogg_stream_flush(&stream, &page))
            AppendPage(page, bytes);
        return true;
    }

    // samples are interleaved, but libvorbis takes one float array per channel. So frame i of
    // channel c moves from samples[i * channels + c] to buffers[c][i]. For example, stereo frame 2
    // reads samples[4] and samples[5].
    void Write(const float* samples, long frames, int channels, std::string& bytes)
    {
        float** buffers = vorbis_analysis_buffer(&dsp, int(frames));
        for (long i = 0; i < frames; ++i)
        {
            for (int c = 0; c < channels; ++c)
                buffers[c][i] = samples[i * channels + c];
        }
        vorbis_analysis_wrote(&dsp, int(frames));
        Drain(bytes);
    }

    // Writing zero frames marks the end of the stream, so the last blocks come out of the drain.
    // The final flush forces out the partial page that pageout holds back.
    void Finish(std::string& bytes)
    {
        vorbis_analysis_wrote(&dsp, 0);
        Drain(bytes);
        ogg_page page;
        while (ogg_stream_flush(&stream, &page))
            AppendPage(page, bytes);
    }

private:
    // Takes each block the analysis has ready, encodes it and passes every packet into the Ogg
    // stream. pageout returns only full pages, so bytes can lag behind the samples until Finish
    // flushes.
    void Drain(std::string& bytes)
    {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            // No packet is taken here. With bitrate management on, the packets come out of
            // flushpacket below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page))
                    AppendPage(page, bytes);
            }
        }
    }

    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    bool analysisReady = false;
    bool streamReady = false;
};
} // namespace

bool cVorbisEncoder::Encode(const std::vector<float>& samples, int channels, int rate, float quality,
                            uint32_t serial, std::string& bytes, std::string& error)
{
    // bytes is cleared first and nothing is appended before Start succeeds, so on either failure
    // below it is left empty.
    bytes.clear();
    // A count not divisible by channels would leave a partial frame, such as 5 samples in stereo.
    if (channels < 1 || channels > 2 || samples.size() % size_t(channels) != 0)
        return (error = "Vorbis files here hold whole frames of one or two channels.", false);
    cEncoderState state;
    if (!state.Start(channels, rate, quality, serial, bytes))
        return (error = "libvorbisenc refused " + std::to_string(channels) + " channels at " +
                        std::to_string(rate) + " Hz.",
                false);
    // For example, 9000 stereo samples make 4500 frames. The pointer for chunk "done" is
    // samples.data() + done * channels.
    const long frames = long(samples.size()) / channels;
    for (long done = 0; done < frames; done += kChunkFrames)
        state.Write(samples.data() + done * channels, std::min(kChunkFrames, frames - done), channels, bytes);
    state.Finish(bytes);
    return true;
}
