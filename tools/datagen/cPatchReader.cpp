// cPatchReader: reads the layer lines of the sound sources ("tone wave=saw freq=220>110 decay=0.3").
#include "tools/datagen/cPatchReader.h"

#include "tools/datagen/cKeyValueLine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
using Number = cKeyValueLine;

// Times are bounded so that no setting can ask for hours of samples.
constexpr double kLongestSeconds = 60.0;

// 0 to 60 seconds inclusive.
bool Seconds(const std::string& text, double& value)
{
    return Number::Number(text, value) && value >= 0.0 && value <= kLongestSeconds;
}

bool NonNegative(const std::string& text, double& value)
{
    return Number::Number(text, value) && value >= 0.0;
}

bool Positive(const std::string& text, double& value)
{
    return Number::Number(text, value) && value > 0.0;
}

// Up to the top of hearing in Hz, or six octaves above the note.
bool Pitch(cSoundLayer& layer, const std::string& text, bool absolute)
{
    layer.absolute = absolute;
    // Absolute pitches are in Hz up to 22050; ratios go up to 64, which is six octaves (2^6), and
    // both ends must be above 0.
    const double highest = absolute ? 22050.0 : 64.0;
    return Number::Range(text, layer.pitchStart, layer.pitchEnd) && layer.pitchStart > 0.0 &&
           layer.pitchEnd > 0.0 && layer.pitchStart <= highest && layer.pitchEnd <= highest;
}

bool Bounded(const std::string& text, double& value, double limit)
{
    return Number::Number(text, value) && std::fabs(value) <= limit;
}

bool Filter(cSoundLayer& layer, const std::string& text, cSoundLayer::eFilter mode)
{
    std::string plain = text;
    // An 'x' anywhere makes the cutoff relative and is removed before parsing, so "4x" reads as 4
    // with cutoffRelative set.
    layer.cutoffRelative = plain.find('x') != std::string::npos;
    plain.erase(std::remove(plain.begin(), plain.end(), 'x'), plain.end());
    layer.filter = mode;
    return Number::Range(plain, layer.cutoffStart, layer.cutoffEnd) && layer.cutoffStart > 0.0 &&
           layer.cutoffEnd > 0.0;
}

// The position in the name array becomes the enum value, so each array must list its names in the
// enum's order.
template <typename Enum, size_t Count>
bool Choice(const std::string& text, const char* const (&names)[Count], Enum& value)
{
    for (size_t i = 0; i < Count; ++i)
    {
        if (text == names[i])
        {
            value = Enum(i);
            return true;
        }
    }
    return false;
}

constexpr const char* kWaves[] = {"sine", "triangle", "saw", "square"};
constexpr const char* kColours[] = {"white", "pink", "brown"};
constexpr const char* kKinds[] = {"tone", "fm", "noise", "pluck"};

// One setting: its key, the text shown when its value is wrong, and the function that checks the
// value and stores it into the layer.
struct Setting
{
    const char* key;
    const char* expected;
    bool (*apply)(cSoundLayer& layer, const std::string& value);
};

// Searched one by one by key in ReadLayer; the capture-free lambdas convert to the plain function
// pointers in Setting.
const Setting kSettings[] = {
    {"wave", "sine, triangle, saw or square",
     [](cSoundLayer& l, const std::string& v) { return Choice(v, kWaves, l.wave); }},
    {"colour", "white, pink or brown",
     [](cSoundLayer& l, const std::string& v) { return Choice(v, kColours, l.colour); }},
    {"freq", "a pitch in Hz (440, 880>220)",
     [](cSoundLayer& l, const std::string& v) { return Pitch(l, v, true); }},
    {"ratio", "a multiple of the note's pitch (2, 1>0.5)",
     [](cSoundLayer& l, const std::string& v) { return Pitch(l, v, false); }},
    {"sweep", "seconds (up to 60)", [](cSoundLayer& l, const std::string& v) { return Seconds(v, l.sweep); }},
    {"detune", "cents (up to 2400)",
     [](cSoundLayer& l, const std::string& v) { return Bounded(v, l.detuneCents, 2400.0); }},
    {"vibrato", "Hz,semitones (up to 24)",
     [](cSoundLayer& l, const std::string& v)
     { return Number::Pair(v, l.vibratoRate, l.vibratoDepth) && std::fabs(l.vibratoDepth) <= 24.0; }},
    {"vibdelay", "seconds (up to 60)",
     [](cSoundLayer& l, const std::string& v) { return Seconds(v, l.vibratoDelay); }},
    {"jitter", "semitones (up to 24)",
     [](cSoundLayer& l, const std::string& v) { return NonNegative(v, l.jitter) && l.jitter <= 24.0; }},
    {"tremolo", "Hz,depth",
     [](cSoundLayer& l, const std::string& v) { return Number::Pair(v, l.tremoloRate, l.tremoloDepth); }},
    {"fm", "a frequency ratio up to 64",
     [](cSoundLayer& l, const std::string& v) { return Positive(v, l.fmRatio) && l.fmRatio <= 64.0; }},
    {"index", "radians up to 50 (3, 6>0.5)",
     [](cSoundLayer& l, const std::string& v)
     {
         return Number::Range(v, l.fmIndexStart, l.fmIndexEnd) && std::fabs(l.fmIndexStart) <= 50.0 &&
                std::fabs(l.fmIndexEnd) <= 50.0;
     }},
    {"ring", "seconds (up to 60)",
     [](cSoundLayer& l, const std::string& v)
     { return Positive(v, l.pluckDecay) && l.pluckDecay <= kLongestSeconds; }},
    {"bright", "0 to 1",
     [](cSoundLayer& l, const std::string& v)
     { return Number::Number(v, l.pluckBright) && l.pluckBright >= 0.0 && l.pluckBright <= 1.0; }},
    {"lp", "a cutoff in Hz (800, 800>200, 4x)",
     [](cSoundLayer& l, const std::string& v) { return Filter(l, v, cSoundLayer::kLowPass); }},
    {"bp", "a centre in Hz (800, 800>200, 4x)",
     [](cSoundLayer& l, const std::string& v) { return Filter(l, v, cSoundLayer::kBandPass); }},
    {"hp", "a cutoff in Hz (800, 800>200, 4x)",
     [](cSoundLayer& l, const std::string& v) { return Filter(l, v, cSoundLayer::kHighPass); }},
    {"q", "a resonance above 0", [](cSoundLayer& l, const std::string& v) { return Positive(v, l.q); }},
    {"drive", "0 to 10",
     [](cSoundLayer& l, const std::string& v)
     { return Number::Number(v, l.drive) && l.drive >= 0.0 && l.drive <= 10.0; }},
    {"attack", "seconds (up to 60)",
     [](cSoundLayer& l, const std::string& v) { return Seconds(v, l.attack); }},
    {"hold", "seconds (up to 60)", [](cSoundLayer& l, const std::string& v) { return Seconds(v, l.hold); }},
    {"decay", "seconds (up to 60)", [](cSoundLayer& l, const std::string& v) { return Seconds(v, l.decay); }},
    {"sustain", "0 to 1",
     [](cSoundLayer& l, const std::string& v)
     { return Number::Number(v, l.sustain) && l.sustain >= 0.0 && l.sustain <= 1.0; }},
    {"release", "seconds (up to 60)",
     [](cSoundLayer& l, const std::string& v) { return Seconds(v, l.release); }},
    {"gain", "decibels",
     [](cSoundLayer& l, const std::string& v)
     {
         double db = 0.0;
         const bool ok = Number::Number(v, db) && db <= 24.0;
         // Decibels become a linear amplitude factor: 6 dB gives about 2.0 and -20 dB gives 0.1.
         // Only an upper bound of 24 dB is checked.
         l.gain = std::pow(10.0, db / 20.0);
         return ok;
     }},
    {"at", "seconds (up to 60)", [](cSoundLayer& l, const std::string& v) { return Seconds(v, l.at); }},
    {"len", "seconds (up to 60)", [](cSoundLayer& l, const std::string& v) { return Seconds(v, l.length); }},
    {"repeat", "count,interval",
     [](cSoundLayer& l, const std::string& v)
     {
         double count = 0.0;
         const bool ok = Number::Pair(v, count, l.interval) && count >= 1.0 && count <= 1000.0 &&
                         l.interval >= 0.0 && l.interval <= kLongestSeconds;
         // The count is truncated, so 2.7 gives 2 repeats; a rejected value leaves 1.
         l.repeats = ok ? int(count) : 1;
         return ok;
     }},
    {"step", "semitones (up to 24)",
     [](cSoundLayer& l, const std::string& v) { return Bounded(v, l.repeatPitch, 24.0); }},
    {"fade", "decibels (up to 24)",
     [](cSoundLayer& l, const std::string& v) { return Bounded(v, l.repeatGainDb, 24.0); }},
    {"seed", "a whole number",
     [](cSoundLayer& l, const std::string& v)
     {
         double s = 0.0;
         // The seed must be a whole number that fits in 32 bits.
         const bool ok = NonNegative(v, s) && s == std::floor(s) && s < 4294967296.0;
         l.seed = ok ? uint64_t(s) : 0;
         return ok;
     }},
};
} // namespace

bool cPatchReader::ReadLayer(const std::string& line, cSoundLayer& layer, std::string& problem)
{
    cKeyValueLine parsed;
    if (!parsed.Parse(line, problem))
        return false;
    // Every line starts from the default layer, so nothing carries over from an earlier line.
    layer = cSoundLayer();
    // Exactly one bare word is allowed, and it must name the kind.
    if (parsed.words.size() != 1 || !Choice(parsed.words[0], kKinds, layer.kind))
    {
        problem = "a layer starts with its kind (tone, fm, noise or pluck) and has only key=value settings.";
        return false;
    }
    // A pluck starts with no attack; this is set before the settings, so an explicit attack= still
    // replaces it.
    if (layer.kind == cSoundLayer::kPluck)
        layer.attack = 0.0;
    // Settings are applied in order; the first unknown key or bad value stops reading and leaves
    // the layer partly filled.
    for (const auto& [key, value] : parsed.settings)
    {
        // Comparing a std::string with each key's const char* checks the text rather than the
        // pointer.
        const std::string& wanted = key;
        const Setting* setting = std::find_if(std::begin(kSettings), std::end(kSettings),
                                              [&](const Setting& s) { return wanted == s.key; });
        if (setting == std::end(kSettings))
        {
            problem = "'" + key + "' is not a layer setting.";
            return false;
        }
        if (!setting->apply(layer, value))
        {
            problem = "'" + key + "=" + value + "': expected " + setting->expected + ".";
            return false;
        }
    }
    return true;
}
