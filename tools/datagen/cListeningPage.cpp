// cListeningPage: an HTML page to review the game's sounds: a player and a waveform picture for each.
#include "tools/datagen/cListeningPage.h"

#include "sound/cOggStream.h"
#include "tools/datagen/cSoundMeter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
constexpr int kPictureWidth = 640;
constexpr int kLaneHeight = 48;

// snprintf truncates anything longer than 63 characters.
std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Escaping &, < and " covers both element text and the double-quoted src attribute the page
// writes.
std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}
} // namespace

// Files are sorted by full path so the page order does not depend on directory listing order; the
// first file that fails to decode ends the walk, leaving entries with the files read before it.
bool cListeningPage::Collect(const std::string& dataFolder, const std::string& pagePath)
{
    entries.clear();
    const fs::path audio = fs::path(dataFolder) / "Audio";
    const fs::path pageFolder = fs::absolute(pagePath).parent_path();
    std::vector<fs::path> files;
    std::error_code failure;
    // The error_code overloads end the loop on a listing failure instead of throwing; the failure
    // is checked once after the loop.
    for (fs::recursive_directory_iterator it(audio, failure), end; !failure && it != end;
         it.increment(failure))
    {
        if (it->is_regular_file() && it->path().extension() == ".ogg")
            files.push_back(it->path());
    }
    if (failure)
        return (error = "Cannot list '" + audio.string() + "'. " + failure.message() + ".", false);
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
    {
        // name is the path under Audio without extension, with '/' separators (Audio/Bugs/bite.ogg
        // gives "Bugs/bite"); address is relative to the page's folder so the browser resolves it
        // from the page.
        const std::string name = fs::relative(file, audio).replace_extension().generic_string();
        const std::string address = fs::relative(fs::absolute(file), pageFolder).generic_string();
        if (!AddFile(file.string(), name, address))
            return false;
    }
    return true;
}

bool cListeningPage::AddFile(const std::string& path, const std::string& name, const std::string& address)
{
    cOggStream stream;
    if (stream.Open(path.c_str()) != cOggStream::kOpened)
        return (error = "Cannot decode '" + path + "'.", false);
    Entry entry;
    entry.name = name;
    entry.address = address;
    entry.channels = stream.GetChannels();
    // Each Read asks for up to 4096 frames, so the buffer holds 4096 interleaved samples per
    // channel.
    std::vector<int16_t> piece(size_t(4096 * entry.channels));
    std::vector<float> samples;
    int got = 0;
    // A positive count continues, 0 ends the loop, and a negative count is reported as a damaged
    // file below.
    while ((got = stream.Read(piece.data(), 4096, entry.channels)) > 0)
    {
        for (int i = 0; i < got * entry.channels; ++i)
            samples.push_back(float(piece[size_t(i)]) / 32768.0f);
    }
    if (got < 0)
        return (error = "'" + path + "' is damaged.", false);
    const double rate = stream.GetRate();
    // Samples are interleaved, so dividing by channels gives frames: 88200 stereo samples at 44100
    // Hz make 1 s.
    entry.seconds = double(samples.size()) / entry.channels / rate;
    entry.peak = cSoundMeter::PeakDecibels(samples);
    // The choice rests only on the channel count: one-channel files get LoudestWindow, all others
    // WholeLoudness.
    entry.loudness = entry.channels == 1 ? cSoundMeter::LoudestWindow(samples, 1, rate)
                                         : cSoundMeter::WholeLoudness(samples, entry.channels, rate);
    entry.picture = Waveform(samples, entry.channels, kPictureWidth, kLaneHeight);
    entries.push_back(entry);
    return true;
}

std::string cListeningPage::Waveform(const std::vector<float>& samples, int channels, int width,
                                     int laneHeight)
{
    // max(channels, 1) keeps the division defined; a zero channel count still yields an empty
    // 0-high picture.
    const size_t frames = samples.size() / size_t(std::max(channels, 1));
    const int height = laneHeight * channels;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                      "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) +
                      " " + std::to_string(height) + "\">";
    for (int channel = 0; channel < channels; ++channel)
    {
        // Each channel has its own lane; half leaves a pixel free at top and bottom, so with a
        // 48-pixel lane, channel 1 has middle 72, half 23 and ceiling about 20.5.
        const double middle = laneHeight * (channel + 0.5);
        const double half = laneHeight * 0.5 - 1.0;
        // 10^(-1/20) is about 0.891, the amplitude of -1 dBFS.
        const double ceiling = half * 0.891; // -1 dBFS
        svg += "<rect x=\"0\" y=\"" + std::to_string(laneHeight * channel) + "\" width=\"" +
               std::to_string(width) + "\" height=\"" + std::to_string(laneHeight) + "\" fill=\"#f4f1e6\"/>";
        svg += "<path stroke=\"#d08060\" stroke-width=\"0.5\" d=\"M0 " + Format("%.1f", middle - ceiling) +
               "H" + std::to_string(width) + "M0 " + Format("%.1f", middle + ceiling) + "H" +
               std::to_string(width) + "\"/>";
        std::string path;
        for (int x = 0; x < width && frames > 0; ++x)
        {
            // Column x covers frames from frames*x/width up to frames*(x+1)/width; when there are
            // fewer frames than columns, first + 1 keeps at least one frame per column, as with
            // 320 frames where columns 0 and 1 both show frame 0.
            const size_t first = frames * size_t(x) / size_t(width);
            const size_t last = std::max(first + 1, frames * size_t(x + 1) / size_t(width));
            // Starting at 0 makes every bar reach the centre line even when all samples in the
            // column lie on one side.
            float low = 0.0f;
            float high = 0.0f;
            for (size_t i = first; i < last && i < frames; ++i)
            {
                const float value = samples[i * size_t(channels) + size_t(channel)];
                low = std::min(low, value);
                high = std::max(high, value);
            }
            // SVG y grows downward, so high is drawn above the middle and low below it; the extra
            // 0.5 keeps a silent column visible as a half-pixel mark.
            path += "M" + std::to_string(x) + " " + Format("%.1f", middle - high * half) + "V" +
                    Format("%.1f", middle - low * half + 0.5);
        }
        svg += "<path stroke=\"#3c6e47\" stroke-width=\"1\" d=\"" + path + "\"/>";
    }
    return svg + "</svg>";
}

std::string cListeningPage::Compose() const
{
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<title>Vexmoor sounds</title><style>"
                       "body{font-family:sans-serif;background:#fbfaf5;color:#2c3327;margin:2em}"
                       "section{margin:1.2em 0;padding-bottom:.8em;border-bottom:1px solid #ddd8c4}"
                       "h2{font-size:1.05em;margin:.2em 0}p{margin:.2em 0;color:#5a6352}"
                       "</style></head><body>\n<h1>Vexmoor sounds</h1>\n<p>" +
                       std::to_string(entries.size()) +
                       " sounds, as the game loads them. The red lines mark -1 dB of full scale; loudness "
                       "is the loudest tenth of a second for effects and the whole piece for music.</p>\n";
    for (const Entry& entry : entries)
    {
        // Any channel count other than 1 is labelled stereo, and only two-channel files get the
        // loop attribute; preload="none" asks the browser not to fetch each sound when the page
        // opens, and the SVG picture is inserted as markup, unescaped.
        page += "<section><h2>" + Escape(entry.name) + "</h2><p>" +
                (entry.channels == 1 ? "mono" : "stereo") + ", " + Format("%.2f s", entry.seconds) +
                ", peak " + Format("%.1f dBFS", entry.peak) + ", loudness " + Format("%.1f", entry.loudness) +
                "</p>\n<audio controls preload=\"none\"" + (entry.channels == 2 ? " loop" : "") + " src=\"" +
                Escape(entry.address) + "\"></audio><br>\n" + entry.picture + "</section>\n";
    }
    return page + "</body></html>\n";
}
