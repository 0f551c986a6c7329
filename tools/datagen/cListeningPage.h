// cListeningPage: an HTML page to review the game's sounds: a player and a waveform picture for each.
#pragma once

#include <string>
#include <vector>

class cListeningPage
{
public:
    struct Entry
    {
        std::string name;    // "sfx/menu_wrong_01"
        std::string address; // the file, relative to the page
        int channels = 0;
        double seconds = 0.0;
        double peak = 0.0;     // dB of full scale
        double loudness = 0.0; // as cSoundMeter weighs effects (mono) or music (stereo)
        std::string picture;   // inline SVG
    };

    // Decodes every .ogg below dataFolder/Audio; false with GetError() when one cannot be read.
    bool Collect(const std::string& dataFolder, const std::string& pagePath);
    std::string Compose() const;

    // An SVG of the samples (interleaved channels): per column the lowest and highest value, one lane
    // per channel, with lines at full scale and at -1 dBFS.
    static std::string Waveform(const std::vector<float>& samples, int channels, int width, int laneHeight);

    const std::vector<Entry>& GetEntries() const { return entries; }
    const std::string& GetError() const { return error; }

private:
    bool AddFile(const std::string& path, const std::string& name, const std::string& address);

    std::vector<Entry> entries;
    std::string error;
};
