// cSongSource: reads a hand-written piece of music for the step sequencer: instruments, patterns, order.
#pragma once

#include "tools/datagen/cKeyValueLine.h"
#include "tools/datagen/cSoundLayer.h"

#include <string>
#include <vector>

// An instrument is a patch played at the notes' pitches, placed in the stereo field and sent to the room.
struct cInstrument
{
    std::string name;
    cPatch patch;
    double pan = 0.0;    // -1 left .. 1 right
    double gain = 1.0;   // linear
    double reverb = 0.2; // send to the room, 0..1
    double legato = 0.9; // the part of a note's steps that the key is held
    int octave = 0;      // added to every note
};

// One note (or chord) of a pattern row: where it starts, how many steps it lasts, its pitches as MIDI
// numbers and its strength.
struct cSongNote
{
    int step = 0;
    int steps = 1;
    std::vector<int> pitches;
    double velocity = 1.0;
    int instrument = 0;
};

struct cSongPattern
{
    std::string name;
    int bars = 1;
    std::vector<cSongNote> notes;
};

struct cSong
{
    std::string name;  // "music/title"
    std::string where; // the source file
    double tempo = 90.0;
    int stepsPerBeat = 4;
    int beatsPerBar = 4;
    int rootPitch = 62; // MIDI number of scale degree 1 (D4)
    int scale[7] = {0, 2, 4, 5, 7, 9, 11};
    double swing = 0.0; // later start of the off-beat steps, as a part of a step
    double roomSize = 0.6;
    double roomDamping = 0.5;
    double roomLevel = 0.6;
    std::vector<cInstrument> instruments;
    std::vector<cSongPattern> patterns;
    std::vector<int> order; // patterns in playing order; the piece loops back to the first

    int StepsPerBar() const { return stepsPerBeat * beatsPerBar; }
    int TotalSteps() const;
};

// The file format ("#" starts a comment):
//   song music/name
//   tempo <beats per minute>          meter <steps per beat> <beats per bar>
//   key <note><octave> <mode>         (key D4 major; modes: major, minor, dorian, mixolydian, lydian)
//   swing <0..0.5>                    room size=0..1 damp=0..1 level=0..1
//   instrument <name> [like=<library instrument>] [pan=] [gain=dB] [reverb=] [legato=] [octave=]
//       <layer lines, indented; see cPatchReader; ratio= follows the note>
//   (an instrument "like" one of the library takes its layers and settings; its own settings and
//   layers come on top)
//   pattern <name> bars=<n>
//       <instrument> <one token per step; "|" between bars is decoration>
//   arrange <pattern> <pattern> ...
// Step tokens: a scale degree 1..7 with an optional "^" (sharp) or "_" (flat) before it, "'" (octave up) or
// "," (octave down) after it, and "!" (accent) or "~" (soft) last; chords join notes with "+"; "x", "X" and
// "o" strike an unpitched instrument normally, hard or softly; "-" holds the note before; "." is silence.
// Rows of the same instrument in a pattern continue each other (a line per bar or two reads well); a row
// shorter than its pattern repeats to fill it.
class cSongSource
{
public:
    // Instruments a piece may start from with "like=<name>" (see ReadLibrary).
    void SetLibrary(const std::vector<cInstrument>& instruments) { library = instruments; }
    // A piece; false with GetError() naming the file and line.
    bool Read(const std::string& text, const std::string& fileName);
    // A file of instrument definitions only, for other pieces to start from; GetSong().instruments.
    bool ReadLibrary(const std::string& text, const std::string& fileName);

    const cSong& GetSong() const { return song; }
    const std::string& GetError() const { return error; }

private:
    bool ReadLines(const std::string& text, const std::string& fileName);
    bool ReadLine(const std::string& line, const std::string& where);
    bool ReadPieceSetting(const std::vector<std::string>& words);
    bool ReadRoom(const cKeyValueLine& parsed, const std::string& where);
    bool ReadPart(const cKeyValueLine& parsed, const std::string& where);
    bool ReadIndented(const std::string& line, const std::string& where);
    bool ReadInstrument(const std::vector<std::string>& words,
                        const std::vector<std::pair<std::string, std::string>>& settings);
    bool ReadRow(const std::string& line, const std::string& where);
    // A pattern's rows are turned into notes when the pattern is complete.
    struct Row
    {
        int instrument = 0;
        std::vector<std::string> tokens;
        std::string where;
    };
    bool FinishPattern();
    bool AddRowNotes(const Row& row);
    bool ReadToken(const std::string& token, int step, cSongNote& note, bool& starts, bool& holds);
    bool ReadPitch(const std::string& text, int octave, int& pitch);
    bool Check();
    bool Fail(const std::string& message);

    enum eBlock
    {
        kNoBlock,
        kInstrumentBlock,
        kPatternBlock,
    };

    std::vector<cInstrument> library;
    cSong song;
    std::vector<Row> rows;
    eBlock block = kNoBlock;
    std::string problem;
    std::string error;
};
