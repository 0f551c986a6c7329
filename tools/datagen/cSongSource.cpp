// cSongSource: reads a hand-written piece of music for the step sequencer: instruments, patterns, order.
#include "tools/datagen/cSongSource.h"

#include "tools/datagen/cKeyValueLine.h"
#include "tools/datagen/cPatchReader.h"
#include "tools/datagen/cSourceFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// One musical mode: its seven scale degrees as semitone offsets from the root. A `key` line copies
// `steps` into `song.scale`, and ReadPitch adds `scale[degree]` to the root.
struct Mode
{
    const char* name;
    int steps[7];
};
// These are the only mode names a `key` line accepts; the lookup compares the third word with
// `name` exactly.
constexpr Mode kModes[] = {
    {"major", {0, 2, 4, 5, 7, 9, 11}},  {"minor", {0, 2, 3, 5, 7, 8, 10}},
    {"dorian", {0, 2, 3, 5, 7, 9, 10}}, {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
    {"lydian", {0, 2, 4, 6, 7, 9, 11}},
};
constexpr int kNoteClasses[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G

// "D4", "F#3", "Bb2" as a MIDI number.
bool ParseKeyNote(const std::string& text, int& pitch)
{
    // A key note needs a letter and an octave digit at least. A letter outside A to G is rejected
    // before it is used to index kNoteClasses.
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G')
        return false;
    int value = kNoteClasses[text[0] - 'A'];
    size_t at = 1;
    // The accidental is optional, and 'b' lowers the note, so "Cb4" gives class -1 and pitch 59.
    if (text[at] == '#' || text[at] == 'b')
        value += text[at++] == '#' ? 1 : -1;
    // Exactly one digit from 0 to 8 must remain, and it must be the last character, so "C10" and
    // "D4x" fail.
    if (at + 1 != text.size() || text[at] < '0' || text[at] > '8')
        return false;
    // Octave 4 starts at 60, so "D4" gives 2 + 60 = 62 and "F#3" gives 6 + 48 = 54.
    pitch = value + 12 * (text[at] - '0' + 1);
    return true;
}

// Both ends of the range are inclusive. Callers often pass a song field directly as `value`.
bool Within(const std::string& text, double low, double high, double& value)
{
    return cKeyValueLine::Number(text, value) && value >= low && value <= high;
}
} // namespace

// Each entry of `order` counts once, so a repeated pattern adds its steps again. For example, with
// order [0, 1, 0], bars 2 and 1, and 16 steps per bar, the total is (2 + 1 + 2) × 16 = 80;
// cSequencer sizes the loop from this.
int cSong::TotalSteps() const
{
    int total = 0;
    for (int index : order)
        total += patterns[size_t(index)].bars * StepsPerBar();
    return total;
}

// Only a full piece goes through Check, which needs a name, an arrangement and layered
// instruments.
bool cSongSource::Read(const std::string& text, const std::string& fileName)
{
    return ReadLines(text, fileName) && Check();
}

bool cSongSource::ReadLibrary(const std::string& text, const std::string& fileName)
{
    if (!ReadLines(text, fileName))
        return false;
    // Instrument libraries skip Check; this test alone keeps songs out of them. With no patterns,
    // no `arrange` line can have succeeded either.
    if (!song.name.empty() || !song.patterns.empty())
        return Fail(fileName + ": an instrument library holds instruments only.");
    return true;
}

bool cSongSource::ReadLines(const std::string& text, const std::string& fileName)
{
    // Each read starts from an empty song with no open block or pending rows. `library` is left
    // alone, because `like` settings look instruments up in it.
    song = cSong();
    song.where = fileName;
    block = kNoBlock;
    rows.clear();
    const std::vector<std::string> lines = cSourceFile::SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const std::string where = fileName + ":" + std::to_string(i + 1) + ": ";
        const std::string& line = lines[i];
        cKeyValueLine parsed;
        // This parse catches syntax faults and skips empty lines. ReadLine and ReadRow parse the
        // same line again and ignore the result, since it has already succeeded here.
        if (!parsed.Parse(line, problem))
            return Fail(where + problem);
        if (parsed.IsEmpty())
            continue;
        // Indentation alone decides whether a line continues the open instrument or pattern block.
        const bool indented = line[0] == ' ' || line[0] == '\t';
        if (!(indented ? ReadIndented(line, where) : ReadLine(line, where)))
            return false;
    }
    // The last pattern has no unindented line after it to close it, so its rows become notes here.
    return FinishPattern();
}

bool cSongSource::ReadLine(const std::string& line, const std::string& where)
{
    cKeyValueLine parsed;
    parsed.Parse(line, problem);
    // Every unindented line closes an open pattern first. This turns its gathered rows into notes
    // in `song.patterns.back()` before another pattern can be appended.
    if (!FinishPattern())
        return false;
    block = kNoBlock;
    const std::string keyword = parsed.words.empty() ? "" : parsed.words[0];
    if (keyword == "instrument" || keyword == "pattern" || keyword == "arrange")
        return ReadPart(parsed, where);
    // `room` must stand alone with its settings; "room big" falls through and fails as an unknown
    // setting.
    if (keyword == "room" && parsed.words.size() == 1)
        return ReadRoom(parsed, where);
    // Piece settings are plain words only, so key=value pairs after them are an error even when
    // the words are valid.
    if (!ReadPieceSetting(parsed.words))
        return Fail(where + problem);
    if (!parsed.settings.empty())
        return Fail(where + "'" + keyword + "' takes no key=value settings.");
    return true;
}

// song, tempo, meter, key and swing: one or two plain values each.
bool cSongSource::ReadPieceSetting(const std::vector<std::string>& words)
{
    const std::string keyword = words.empty() ? "" : words[0];
    const size_t count = words.size();
    double steps = 0.0;
    double beats = 0.0;
    // Tempo and swing are written straight into the song by Within.
    if (keyword == "song" && count == 2)
        song.name = words[1];
    else if (keyword == "tempo" && count == 2 && Within(words[1], 30.0, 300.0, song.tempo))
        return true;
    else if (keyword == "swing" && count == 2 && Within(words[1], 0.0, 0.5, song.swing))
        return true;
    else if (keyword == "meter")
    {
        if (count != 3 || !Within(words[1], 1, 8, steps) || !Within(words[2], 1, 12, beats))
            return (problem = "expected 'meter <steps per beat 1..8> <beats per bar 1..12>'.", false);
        song.stepsPerBeat = int(steps);
        song.beatsPerBar = int(beats);
    }
    else if (keyword == "key")
    {
        // The lambda tests the count before reading `words[2]`, so a short line simply finds no
        // mode.
        const Mode* mode = std::find_if(std::begin(kModes), std::end(kModes),
                                        [&](const Mode& m) { return count == 3 && words[2] == m.name; });
        if (count != 3 || !ParseKeyNote(words[1], song.rootPitch) || mode == std::end(kModes))
            return (problem = "expected 'key <note><octave> <mode>', such as 'key D4 major'.", false);
        // ReadPitch later reads these seven offsets.
        std::copy(std::begin(mode->steps), std::end(mode->steps), song.scale);
    }
    else
        return (problem =
                    "expected song, tempo, meter, key, swing, room, instrument, pattern or arrange, with "
                    "their values.",
                false);
    return true;
}

bool cSongSource::ReadRoom(const cKeyValueLine& parsed, const std::string& where)
{
    // Every key must be size, damp or level; when a key repeats, the later value wins.
    for (const auto& [key, text] : parsed.settings)
    {
        double* target = key == "size"    ? &song.roomSize
                         : key == "damp"  ? &song.roomDamping
                         : key == "level" ? &song.roomLevel
                                          : nullptr;
        if (!target || !Within(text, 0.0, 1.0, *target))
            return Fail(where + "'" + key + "=" + text + "': the room has size, damp and level, 0..1.");
    }
    return true;
}

// instrument and pattern open a block of indented lines; arrange lists patterns in playing order.
bool cSongSource::ReadPart(const cKeyValueLine& parsed, const std::string& where)
{
    const std::vector<std::string>& words = parsed.words;
    double bars = 0.0;
    if (words[0] == "instrument" && words.size() == 2)
    {
        if (!ReadInstrument(words, parsed.settings))
            return Fail(where + problem);
        block = kInstrumentBlock;
        return true;
    }
    // A pattern line needs exactly one setting, bars=1..64. Its name is not checked against
    // earlier patterns.
    if (words[0] == "pattern" && words.size() == 2 && parsed.settings.size() == 1 &&
        parsed.settings[0].first == "bars" && Within(parsed.settings[0].second, 1, 64, bars))
    {
        // Rows are always added to `patterns.back()`, so they belong to the pattern opened most
        // recently.
        song.patterns.push_back({words[1], int(bars), {}});
        block = kPatternBlock;
        return true;
    }
    if (words[0] != "arrange" || words.size() < 2 || !parsed.settings.empty())
        return Fail(where + "expected 'instrument <name>' and its settings, 'pattern <name> bars=<1..64>' or "
                            "'arrange <pattern> ...'.");
    for (size_t i = 1; i < words.size(); ++i)
    {
        // Names resolve only against patterns above the line, taking the first match. Several
        // `arrange` lines keep appending to the order.
        const auto found = std::find_if(song.patterns.begin(), song.patterns.end(),
                                        [&](const cSongPattern& p) { return p.name == words[i]; });
        if (found == song.patterns.end())
            return Fail(where + "no pattern '" + words[i] + "' above this line.");
        song.order.push_back(int(found - song.patterns.begin()));
    }
    return true;
}

bool cSongSource::ReadIndented(const std::string& line, const std::string& where)
{
    if (block == kInstrumentBlock)
    {
        cSoundLayer layer;
        if (!cPatchReader::ReadLayer(line, layer, problem))
            return Fail(where + problem);
        // Layer lines attach to the newest instrument. The seed is offset by the number of layers
        // already there, so two identical lines still sound different: the third layer gets +2.
        cPatch& patch = song.instruments.back().patch;
        layer.seed += patch.layers.size();
        patch.layers.push_back(layer);
        return true;
    }
    if (block == kPatternBlock)
        return ReadRow(line, where) || Fail(where + problem);
    return Fail(where + "an indented line belongs below an instrument or a pattern line.");
}

bool cSongSource::ReadInstrument(const std::vector<std::string>& words,
                                 const std::vector<std::pair<std::string, std::string>>& settings)
{
    cInstrument instrument;
    instrument.name = words[1];
    // Only instruments of this piece count as duplicates, so a piece may reuse a library
    // instrument's name.
    for (const cInstrument& other : song.instruments)
    {
        if (other.name == instrument.name)
            return (problem = "the instrument '" + instrument.name + "' is defined twice.", false);
    }
    // `like` is applied in a pass of its own, before the other settings. Pan, gain and the rest
    // then override the copied values wherever they stand on the line, and the copy takes this
    // instrument's own name.
    for (const auto& [key, text] : settings)
    {
        if (key != "like")
            continue;
        const std::string& wanted = text;
        const auto model = std::find_if(library.begin(), library.end(),
                                        [&](const cInstrument& i) { return i.name == wanted; });
        if (model == library.end())
            return (problem = "the library has no instrument '" + text + "'.", false);
        instrument = *model;
        instrument.name = words[1];
    }
    for (const auto& [key, text] : settings)
    {
        double value = 0.0;
        bool ok = true;
        if (key == "like")
            continue;
        if (key == "pan")
            ok = Within(text, -1.0, 1.0, instrument.pan);
        else if (key == "gain")
        {
            ok = Within(text, -60.0, 12.0, value);
            // Decibels become a linear factor: 0 dB gives 1, and -6 dB gives about 0.501.
            instrument.gain = std::pow(10.0, value / 20.0);
        }
        else if (key == "reverb")
            ok = Within(text, 0.0, 1.0, instrument.reverb);
        else if (key == "legato")
            ok = Within(text, 0.05, 4.0, instrument.legato);
        else if (key == "octave")
        {
            // An octave must be a whole number from -4 to 4.
            ok = Within(text, -4.0, 4.0, value) && value == std::floor(value);
            instrument.octave = ok ? int(value) : 0;
        }
        else
            ok = false;
        if (!ok)
            return (problem =
                        "'" + key + "=" + text +
                        "' is not an instrument setting (pan -1..1, gain dB, reverb 0..1, legato, octave).",
                    false);
    }
    song.instruments.push_back(instrument);
    return true;
}

bool cSongSource::ReadRow(const std::string& line, const std::string& where)
{
    cKeyValueLine parsed;
    parsed.Parse(line, problem);
    const std::string name = parsed.words.empty() ? "" : parsed.words[0];
    const auto found = std::find_if(song.instruments.begin(), song.instruments.end(),
                                    [&](const cInstrument& i) { return i.name == name; });
    if (found == song.instruments.end() || !parsed.settings.empty())
        return (problem = "a row starts with an instrument defined above it, then one token per step.",
                false);
    const int instrument = int(found - song.instruments.begin());
    // Rows are gathered per instrument until the pattern closes. A second line for the same
    // instrument appends to its tokens, and `where` keeps the first line for error messages.
    auto row =
        std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.instrument == instrument; });
    if (row == rows.end())
        row = rows.insert(rows.end(), Row{instrument, {}, where});
    for (size_t i = 1; i < parsed.words.size(); ++i)
    {
        // "|" only marks bars for the reader and takes no step.
        if (parsed.words[i] != "|")
            row->tokens.push_back(parsed.words[i]);
    }
    return true;
}

bool cSongSource::FinishPattern()
{
    for (const Row& row : rows)
    {
        if (!AddRowNotes(row))
            return Fail(row.where + problem);
    }
    rows.clear();
    return true;
}

bool cSongSource::AddRowNotes(const Row& row)
{
    cSongPattern& pattern = song.patterns.back();
    const std::vector<std::string>& tokens = row.tokens;
    const int total = pattern.bars * song.StepsPerBar();
    // The tokens repeat to fill the pattern. With 32 steps, 8 tokens play four times, but 12
    // tokens fail because 32 is not a multiple of 12.
    if (tokens.empty() || total % int(tokens.size()) != 0)
        return (problem = song.instruments[size_t(row.instrument)].name + " has " +
                          std::to_string(tokens.size()) + " steps in pattern " + pattern.name + ", whose " +
                          std::to_string(total) + " steps are not a whole number of rows that long.",
                false);
    cSongNote note;
    note.instrument = row.instrument;
    bool sounding = false;
    for (int step = 0; step < total; ++step)
    {
        bool starts = false;
        bool holds = false;
        // ReadToken changes only the copy, and only when a note starts, so a rest or hold leaves
        // `next` equal to the sounding note.
        cSongNote next = note;
        if (!ReadToken(tokens[size_t(step) % tokens.size()], step, next, starts, holds))
            return false;
        // "-" lengthens a sounding note, even across the seam where the tokens repeat. With
        // nothing sounding it acts as a rest.
        if (holds && sounding)
        {
            ++note.steps;
            continue;
        }
        // For tokens "1 - . 3": step 0 starts a note, step 1 makes it 2 steps long, and step 2
        // stores it and silences the row. Step 3 starts degree 3, which is stored after the loop.
        if (sounding)
            pattern.notes.push_back(note);
        sounding = starts;
        note = next;
    }
    // A note still sounding at the pattern's end is stored here; it never carries into the next
    // pattern.
    if (sounding)
        pattern.notes.push_back(note);
    return true;
}

bool cSongSource::ReadToken(const std::string& token, int step, cSongNote& note, bool& starts, bool& holds)
{
    // A hold or a rest leaves `starts` false and the note untouched.
    if (token == "-" || token == ".")
    {
        holds = token == "-";
        return true;
    }
    starts = true;
    note.step = step;
    note.steps = 1;
    note.pitches.clear();
    const int octave = song.instruments[size_t(note.instrument)].octave;
    if (token == "x" || token == "X" || token == "o")
    {
        // x, X and o play the instrument's root at three strengths; they suit drum rows.
        note.velocity = token == "X" ? 1.3 : token == "o" ? 0.55 : 1.0;
        note.pitches.push_back(song.rootPitch + 12 * octave);
        return true;
    }
    std::string text = token;
    note.velocity = 1.0;
    // A trailing ! or ~ sets the strength of the whole chord.
    if (text.back() == '!' || text.back() == '~')
    {
        note.velocity = text.back() == '!' ? 1.25 : 0.6;
        text.pop_back();
    }
    size_t start = 0;
    // `plus` is clamped to the text's end, so the last piece is read too, and `start` then passes
    // the end. An empty piece, as in "1+" or a lone "!", fails in ReadPitch.
    while (start <= text.size())
    {
        const size_t plus = std::min(text.find('+', start), text.size());
        int pitch = 0;
        if (!ReadPitch(text.substr(start, plus - start), octave, pitch))
            return (problem =
                        "'" + token +
                        "' is not a step: a degree 1..7 with ^, _, ', , ! or ~; chords with +; x X o - .",
                    false);
        note.pitches.push_back(pitch);
        start = plus + 1;
    }
    return true;
}

bool cSongSource::ReadPitch(const std::string& text, int octave, int& pitch)
{
    size_t at = 0;
    int shift = 0;
    // A leading ^ or _ moves the note one semitone, and each ' or , that follows moves it an
    // octave. For example, "^5'" in D4 major at octave 0 gives 62 + 7 + 1 + 12 = 82.
    if (at < text.size() && (text[at] == '^' || text[at] == '_'))
        shift = text[at++] == '^' ? 1 : -1;
    if (at >= text.size() || text[at] < '1' || text[at] > '7')
        return false;
    const int degree = text[at++] - '1';
    for (; at < text.size(); ++at)
    {
        // Shifts beyond ten octaves stop the loop, so a long run of marks cannot keep adding.
        if ((text[at] != '\'' && text[at] != ',') || std::abs(shift) > 120)
            return false;
        shift += text[at] == '\'' ? 12 : -12;
    }
    pitch = song.rootPitch + 12 * octave + song.scale[degree] + shift;
    // The result must be a MIDI number from 0 to 127.
    return pitch >= 0 && pitch <= 127;
}

bool cSongSource::Check()
{
    // These checks need the whole file read, so they run once at the end, naming only the file.
    if (song.name.empty())
        return Fail(song.where + ": the piece has no 'song <name>' line.");
    if (song.order.empty())
        return Fail(song.where + ": the piece has no 'arrange' line.");
    for (const cInstrument& instrument : song.instruments)
    {
        if (instrument.patch.layers.empty())
            return Fail(song.where + ": the instrument '" + instrument.name + "' has no layers.");
    }
    return true;
}

// Fail stores the message and returns false so callers can return it directly. Helpers that return
// through `problem` leave the position for their caller to add.
bool cSongSource::Fail(const std::string& message)
{
    error = message;
    return false;
}
