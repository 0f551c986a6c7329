// Tests of the Data folder the build makes, read back through the engine the way the game reads it.
#include "RunFolderGame.h"
#include "base/TrackedAllocator.h"
#include "game/cGame.h"
#include "platform/cClock.h"
#include "tools/datagen/cCampaignSource.h"
#include "tools/datagen/cCharset.h"
#include "tools/datagen/cLanguageWriter.h"
#include "tools/datagen/cSourceFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Folders fixed at build time: the run folder with the built Data tree inside it, and the sources
// that tree is generated from.
const fs::path kRunFolder = QORN_RUN_DIR;
const fs::path kDataFolder = kRunFolder / "Data";
const std::string kSources = QORN_DATA_SOURCES;

// The game as it starts in the run folder, with every console line kept.
std::string ReadFile(const fs::path& path)
{
    // Reads a file straight from disk, not through the engine. A read failure is reported as a
    // test failure, and the test goes on with the string as Read left it.
    std::string bytes;
    EXPECT_TRUE(cSourceFile::Read(path.string(), bytes)) << path;
    return bytes;
}

// Reads four bytes as a little-endian unsigned value, so bytes 00 04 00 00 give 1024.
uint32_t ReadUint32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// A texture file opened through the engine's file system and read by its documented layout: four 32-bit
// sizes, then blue, green, red and alpha bytes per pixel.
class cTextureFile
{
public:
    // When the file is missing or shorter than the 16-byte header, the fields stay zero and no
    // data is held. A missing texture therefore shows up as width 0 in the tests' first ASSERT.
    cTextureFile(cFileSystem* files, const std::string& name)
        : fileSystem(files), file(files->Open(("Textures/" + name + ".qtx").c_str()))
    {
        if (!fileSystem->Exists(file) || file->GetSize() < 16)
            return;
        data = file->GetData();
        size = size_t(file->GetSize());
        width = ReadUint32(data);
        height = ReadUint32(data + 4);
        imageWidth = ReadUint32(data + 8);
        imageHeight = ReadUint32(data + 12);
    }
    // Copies are forbidden because the destructor closes the file; two copies would close it
    // twice.
    cTextureFile(const cTextureFile&) = delete;
    cTextureFile& operator=(const cTextureFile&) = delete;
    ~cTextureFile() { fileSystem->Close(file); }

    // Pixels follow the 16-byte header at four bytes each; a file without a full header has none.
    size_t PixelCount() const { return size < 16 ? 0 : (size - 16) / 4; }
    // Index 0 to 3 selects blue, green, red or alpha. There is no bounds check, so callers must
    // keep pixel below PixelCount.
    uint8_t Byte(size_t pixel, int index) const { return data[16 + pixel * 4 + size_t(index)]; }
    // Rows are width pixels long, so x must be below width and y below height.
    uint8_t Alpha(uint32_t x, uint32_t y) const { return Byte(size_t(y) * width + x, 3); }

    // The texture's full size and, within it, the size of the drawn image, as read from the
    // header.
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t imageWidth = 0;
    uint32_t imageHeight = 0;
    // The file's size in bytes, including the header; the font test compares it with 16 + width ×
    // height × 4.
    size_t size = 0;

private:
    cFileSystem* fileSystem;
    cFS_File* file;
    const uint8_t* data = nullptr;
};

// Whether two files hold the same bytes, read a piece at a time.
bool SameBytes(const fs::path& first, const fs::path& second)
{
    std::ifstream a(first, std::ios::binary);
    std::ifstream b(second, std::ios::binary);
    // The two 1 MiB buffers are static, allocated once and reused by every comparison.
    static std::vector<char> pieceA(1 << 20);
    static std::vector<char> pieceB(1 << 20);
    // Both streams are read in step. Different piece lengths mean different file lengths, and any
    // differing byte ends the comparison.
    while (a && b)
    {
        a.read(pieceA.data(), std::streamsize(pieceA.size()));
        b.read(pieceB.data(), std::streamsize(pieceB.size()));
        if (a.gcount() != b.gcount() ||
            !std::equal(pieceA.begin(), pieceA.begin() + a.gcount(), pieceB.begin()))
            return false;
    }
    // The files are equal only if both ended together. A file that cannot be opened stops the loop
    // at once without being at its end, so the result is false.
    return a.eof() && b.eof();
}

// The glyph codes of a text in the game's encoding, leaving out line breaks and markup codes.
std::vector<int> GlyphsOf(const cString& text)
{
    std::vector<int> glyphs;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.Text());
    const int length = text.Length();
    for (int at = 0; at < length; ++at)
    {
        if (bytes[at] == '\n')
            continue;
        // '#' starts a three-byte markup code; it and the next two bytes are skipped.
        if (bytes[at] == '#')
        {
            at += 2;
            continue;
        }
        // 0xFF with two more bytes after it encodes one glyph. b1 × 128 + b2 − 16512 equals (b1 −
        // 128) × 128 + (b2 − 128), so 0xFF 0x81 0x85 gives 133. A 0xFF among the last two bytes is
        // taken as glyph 255.
        if (bytes[at] == 0xFF && at + 2 < length)
        {
            glyphs.push_back(bytes[at + 1] * 128 + bytes[at + 2] - 16512);
            at += 2;
            continue;
        }
        // Any other byte is its own glyph code.
        glyphs.push_back(bytes[at]);
    }
    return glyphs;
}

// The paths of the files below a folder, relative to it, in order.
std::set<std::string> ListTree(const fs::path& folder)
{
    // A sorted set, so two trees compare equal whatever order the directory iterator visits them
    // in.
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    {
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), folder).string());
    }
    return files;
}
} // namespace

class DataTreeTest : public RunFolderGame
{
protected:
    // The game starts once for the whole suite, and the character set is loaded once into the
    // shared static. Every test therefore sees the same game and the same console lines.
    static void SetUpTestSuite()
    {
        StartGame("qorn-data-", false);
        ASSERT_TRUE(charset.Load(kSources + "/text/charset.txt")) << charset.GetError();
    }
    static void TearDownTestSuite() { StopGame(); }

    // Reads a file through the engine's file system, as the engine's readers do.
    static std::string ReadThroughEngine(const std::string& path)
    {
        // A missing file gives an empty string; the file is closed either way.
        cFileSystem* fileSystem = game->GetFileSystem();
        cFS_File* file = fileSystem->Open(path.c_str());
        std::string bytes;
        if (fileSystem->Exists(file))
            bytes.assign(reinterpret_cast<const char*>(file->GetData()), size_t(file->GetSize()));
        fileSystem->Close(file);
        return bytes;
    }
    // Checks one module-addressed script line and records the modules it spawns; defined after the
    // tests below.
    bool FollowModulePath(const std::string& line, std::set<std::string>& spawned) const;

    static inline cCharset charset;
};

TEST_F(DataTreeTest, TheGameStartsInTheRunFolderWithoutMissingFilesOrWarnings)
{
    ASSERT_TRUE(game->IsInitialised());
    // The console output since start-up must contain none of "not found", "Warning" or "Error";
    // the search is case-sensitive.
    for (const std::string& line : game->lines)
    {
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
        EXPECT_EQ(line.find("Warning"), std::string::npos) << line;
        EXPECT_EQ(line.find("Error"), std::string::npos) << line;
    }
}

TEST_F(DataTreeTest, TheEngineReadsEveryTextOfTheSourceAndEveryRequiredIdHasOne)
{
    cInterpreter* interpreter = game->GetInterpreter();
    // The writer is built only to compile the text sources into a table of ids and texts.
    cLanguageWriter source(charset, "", "", "");
    cCampaignSource campaign;
    ASSERT_TRUE(campaign.Load(kSources + "/campaign/campaign.txt")) << campaign.GetError();
    std::string table;
    // The table is compiled from english.txt followed by the campaign's generated texts, with a
    // newline between them, so it holds every text the game should know.
    ASSERT_TRUE(source.Compile(ReadFile(kSources + "/text/english.txt") + "\n" + campaign.TextSource(), table))
        << source.GetError();
    // Equal counts show that the engine stored each compiled id once.
    EXPECT_EQ(interpreter->texts.Count(), int(source.GetIds().size())) << "no id was stored twice";

    // The built table matches its source text for text, so the Data folder is not stale.
    std::vector<std::string> texts;
    // The table is a run of NUL-terminated strings, each id followed by its text. Each step moves
    // past one string and its terminator.
    for (size_t at = 0; at < table.size();)
    {
        texts.push_back(table.c_str() + at);
        at += texts.back().size() + 1;
    }
    // Strings are taken in pairs, id then text; an odd string left at the end is not checked.
    for (size_t i = 0; i + 1 < texts.size(); i += 2)
        EXPECT_EQ(interpreter->GetText(texts[i].c_str()).Text(), texts[i + 1]) << texts[i];

    // Looking up the required ids must not log anything, so the console line count before and
    // after is compared.
    const size_t linesBefore = game->lines.size();
    for (const std::string& id : cLanguageWriter::ParseIdList(ReadFile(kSources + "/text/required_ids.txt")))
        EXPECT_FALSE(interpreter->GetText(id.c_str()).IsEmpty()) << id;
    EXPECT_EQ(game->lines.size(), linesBefore) << game->lines.back();
    EXPECT_STREQ(interpreter->GetText("GUI_OK").Text(), "OK");
}

TEST_F(DataTreeTest, TheCharacterMapFollowsTheCharsetAndCoversEveryText)
{
    cInterpreter* interpreter = game->GetInterpreter();
    // Equal counts show that no code was entered twice in the engine's character map.
    EXPECT_EQ(interpreter->characters.Count(), int(charset.GetEntries().size()))
        << "no code was mapped twice";
    std::set<int> mapped;
    for (const cCharset::Entry& entry : charset.GetEntries())
    {
        EXPECT_EQ(interpreter->GetGlyph(uint16_t(entry.code)), entry.glyph) << entry.code;
        mapped.insert(entry.glyph);
    }
    // Code 0xE9 maps to glyph 0xE9, while the euro sign's code, 0x20AC, maps to whatever glyph the
    // charset assigns it.
    EXPECT_EQ(interpreter->GetGlyph(0x00E9), 0xE9);
    EXPECT_EQ(interpreter->GetGlyph(0x20AC), charset.GlyphOf(0x20AC));
    // Every stored text is decoded into glyphs, and each glyph must be one that some code of the
    // charset maps to.
    for (int i = 0; i < interpreter->texts.Count(); ++i)
    {
        const cTextData* entry = interpreter->texts.At(i);
        for (int glyph : GlyphsOf(entry->text))
            EXPECT_TRUE(mapped.count(glyph)) << entry->name.Text() << " uses glyph " << glyph;
    }
}

// A line addressed to a module ("Renderer/ResourceManager/Spawn "review" "SCENE"", then
// "Renderer/ResourceManager/review/Model ..."): every module on the path exists in the started game or was
// spawned by an earlier line of the same script.
bool DataTreeTest::FollowModulePath(const std::string& line, std::set<std::string>& spawned) const
{
    // The address is the first token, up to a blank, tab or comma. Everything before its last '/'
    // is the module path, and the part after it is the command.
    const std::string word = line.substr(0, line.find_first_of(" \t,"));
    const std::string modules = word.substr(0, word.rfind('/'));
    const cModule* module = game;
    std::string path;
    // Walks the path from the game, one child per name. It stops early, keeping the module reached
    // so far, once the path built up is one an earlier Spawn line recorded, because spawned
    // modules are not looked up in the game. After the last name, end is modules.size() and start
    // passes it, which ends the loop.
    for (size_t start = 0; start <= modules.size() && module;)
    {
        const size_t end = std::min(modules.find('/', start), modules.size());
        const std::string name = modules.substr(start, end - start);
        // For "Renderer/ResourceManager/review/Model …" the path grows to "Renderer", then
        // "Renderer/ResourceManager", then "Renderer/ResourceManager/review", and the walk stops
        // there if a Spawn line recorded that path.
        path += (path.empty() ? "" : "/") + name;
        if (spawned.count(path))
            break;
        module = module->FindChild(name.c_str());
        start = end + 1;
    }
    if (!module)
        return false;
    // A Spawn line records its first quoted name under the module path, so Spawn "review" on
    // Renderer/ResourceManager records "Renderer/ResourceManager/review". An unquoted name is not
    // recorded.
    if (word.substr(word.rfind('/') + 1) == "Spawn")
    {
        const size_t open = line.find('"');
        const size_t close = line.find('"', open + 1);
        if (open != std::string::npos && close != std::string::npos)
            spawned.insert(modules + "/" + line.substr(open + 1, close - open - 1));
    }
    return true;
}

TEST_F(DataTreeTest, EveryScriptUsesCrLfAndStartsItsLinesWithKnownCommands)
{
    // The layers scripts spawn bring their own command words: spawn one of each so they are known.
    cInterpreter* interpreter = game->GetInterpreter();
    // Spawning and despawning one layer of each kind registers the command words those layers
    // bring, so the word set below contains them.
    for (const char* kind : {"PRIMITIVES", "SCENE"})
    {
        interpreter->Execute(cString("Renderer/ResourceManager/Spawn WordCheck ") + kind, game);
        interpreter->Execute(cString("Renderer/ResourceManager/Despawn WordCheck"), game);
    }
    std::set<std::string> words;
    for (int i = 0; i < interpreter->commands.Count(); ++i)
        words.insert(interpreter->commands.At(i)->word.Text());

    int scripts = 0;
    // Each .qsc file under Data is read through the engine by its path relative to Data. The
    // modules spawned are tracked per script.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kDataFolder))
    {
        if (entry.path().extension() != ".qsc")
            continue;
        ++scripts;
        std::set<std::string> spawned;
        const std::string bytes = ReadThroughEngine(fs::relative(entry.path(), kDataFolder).string());
        ASSERT_GE(bytes.size(), 2u) << entry.path();
        // Every script must end in CR LF, and splitting on CR LF must leave no lone CR or LF
        // inside a line.
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << entry.path();
        for (size_t start = 0; start < bytes.size();)
        {
            const size_t end = bytes.find("\r\n", start);
            ASSERT_NE(end, std::string::npos) << entry.path();
            const std::string line = bytes.substr(start, end - start);
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << entry.path() << ": " << line;
            const size_t first = line.find_first_not_of(" \t");
            if (first != std::string::npos)
            {
                // Blank lines are skipped. A first word without '/' must be a registered command,
                // while one with '/' is followed as a module path.
                const std::string word = line.substr(first, line.find_first_of(" \t,", first) - first);
                if (word.find('/') == std::string::npos)
                    EXPECT_TRUE(words.count(word)) << entry.path() << ": " << line;
                else
                    EXPECT_TRUE(FollowModulePath(line.substr(first), spawned))
                        << entry.path() << ": " << line;
            }
            start = end + 2;
        }
    }
    // At least the two start-up scripts and the character map are expected.
    EXPECT_GE(scripts, 3) << "the start-up scripts and the character map";
    EXPECT_TRUE(fs::exists(kDataFolder / "scripts/init.qsc"));
    EXPECT_TRUE(fs::exists(kDataFolder / "scripts/initeditor.qsc"));
}

TEST_F(DataTreeTest, FontSheetsAndMetricsHaveTheirLayout)
{
    const int space = 32;
    const int letterI = 'i';
    const int letterW = 'W';
    // The last glyph number of the charset, used as a glyph that draws nothing.
    const int unused = cCharset::kGlyphCount - 1;
    const int ellipsis = charset.GlyphOf(0x2026);
    const struct
    {
        const char* suffix;
        uint32_t size;
    } sheets[] = {{"", 1024}, {"_lowres_cn", 1024}, {"_cn", 2048}};
    for (const char* font : {"system", "menufont_01", "menufont_02"})
    {
        for (const auto& sheet : sheets)
        {
            const std::string name = std::string(font) + sheet.suffix;
            const cTextureFile texture(game->GetFileSystem(), "Fonts/" + name);
            ASSERT_EQ(texture.width, sheet.size) << name;
            EXPECT_EQ(texture.height, sheet.size) << name;
            EXPECT_EQ(texture.imageWidth, sheet.size) << name;
            EXPECT_EQ(texture.imageHeight, sheet.size) << name;
            // The file must hold the 16-byte header plus four bytes per pixel, such as 16 + 1024 ×
            // 1024 × 4 for the base sheets.
            ASSERT_EQ(texture.size, 16 + size_t(sheet.size) * sheet.size * 4) << name;
            size_t coloured = 0;
            // A pixel counts as coloured unless blue, green and red are all 0xFF, the only case in
            // which ANDing the three gives 0xFF.
            for (size_t pixel = 0; pixel < texture.PixelCount(); ++pixel)
                coloured +=
                    (texture.Byte(pixel, 0) & texture.Byte(pixel, 1) & texture.Byte(pixel, 2)) != 0xFF;
            EXPECT_EQ(coloured, 0u) << name << ": glyphs are white, their coverage in alpha";

            // Glyph g sits in cell (g mod 32, g div 32), drawn around the middle of its cell.
            const uint32_t cell = sheet.size / 32;
            // Finds the columns of the glyph's cell that hold any nonzero alpha: left is the
            // first, right is one past the last. The result is false when the cell has no ink. For
            // 'O' (79) on a 1024 sheet, the cell starts at x 480, y 64.
            auto ink = [&](int glyph, uint32_t& left, uint32_t& right)
            {
                left = cell;
                right = 0;
                const uint32_t x0 = uint32_t(glyph % 32) * cell;
                const uint32_t y0 = uint32_t(glyph / 32) * cell;
                for (uint32_t y = 0; y < cell; ++y)
                {
                    for (uint32_t x = 0; x < cell; ++x)
                    {
                        if (texture.Alpha(x0 + x, y0 + y) == 0)
                            continue;
                        left = std::min(left, x);
                        right = std::max(right, x + 1);
                    }
                }
                return right > 0;
            };
            uint32_t left = 0;
            uint32_t right = 0;
            EXPECT_FALSE(ink(space, left, right)) << name;
            EXPECT_FALSE(ink(unused, left, right)) << name;
            EXPECT_TRUE(ink(ellipsis, left, right)) << name;
            ASSERT_TRUE(ink('O', left, right)) << name;
            // The ink's horizontal middle must lie within a sixteenth of a cell of the cell's
            // middle, which is within 2 pixels of 16 on a 1024 sheet.
            EXPECT_NEAR(double(left + right) / 2.0, cell / 2.0, cell / 16.0) << name;

            const std::string metrics = ReadThroughEngine("FontMetrics/" + name + ".qfm");
            // The metrics hold two bytes per glyph, low byte first, for 1024 glyphs.
            ASSERT_EQ(metrics.size(), 2048u) << name;
            auto width = [&](int glyph)
            { return uint8_t(metrics[glyph * 2]) | uint8_t(metrics[glyph * 2 + 1]) << 8; };
            EXPECT_GT(width(space), 0) << name;
            // A narrow 'i' must measure less than a wide 'W'.
            EXPECT_LT(width(letterI), width(letterW)) << name;
            EXPECT_LE(width(letterW), 64) << name;
            // The unused last glyph has width exactly 64, while real letters stay at or below it.
            EXPECT_EQ(width(unused), 64) << name;
        }
    }
}

TEST_F(DataTreeTest, TheConsoleHasItsOwnSixteenBySixteenSheet)
{
    // The two names differ only in the case of their first letter and must open different files:
    // the console's 512-pixel sheet and the 1024-pixel font sheet.
    const cTextureFile console(game->GetFileSystem(), "fonts/system");
    const cTextureFile fallback(game->GetFileSystem(), "Fonts/system");
    ASSERT_EQ(console.width, 512u);
    EXPECT_EQ(console.height, 512u);
    EXPECT_EQ(fallback.width, 1024u) << "the exact case keeps the two apart";
    // The sheet has 16 cells of 32 pixels. Code c sits in cell (c mod 16, c div 16), so 'A' (65)
    // starts at x 32, y 128.
    const uint32_t cell = console.width / 16;
    auto hasInk = [&](int code)
    {
        for (uint32_t y = 0; y < cell; ++y)
            for (uint32_t x = 0; x < cell; ++x)
                if (console.Alpha(uint32_t(code % 16) * cell + x, uint32_t(code / 16) * cell + y) != 0)
                    return true;
        return false;
    };
    // Letters, the underscore and the codes 0xE9 and 0xFF must have ink, while the space and the
    // codes 0x0A and 0x80 must have none.
    for (int code : {int('A'), int('z'), int('_'), 0xE9, 0xFF})
        EXPECT_TRUE(hasInk(code)) << code;
    for (int code : {int(' '), 0x0A, 0x80})
        EXPECT_FALSE(hasInk(code)) << code;
}

TEST_F(DataTreeTest, TheFontLicenceIsShipped)
{
    // The licence in the Data folder must match the source licence file byte for byte.
    EXPECT_EQ(ReadFile(kDataFolder / "Fonts/LICENSE-DejaVu.txt"), ReadFile(QORN_FONT_LICENCE));
}

// The build's own run is the first; one more run into a scratch folder must make the same files, byte for
// byte.
TEST_F(DataTreeTest, EveryRunMakesTheSameBytes)
{
    // A second data tree is built under the test's scratch folder.
    const fs::path again = scratch / "again" / "Data";
    // Each argument is wrapped in single quotes for the shell. QORN_FONT_FACES is joined by
    // adjacent string literals, so it must expand to a string literal.
    const std::string command = std::string("'") + QORN_DATAGEN + "' '" + kSources +
                                "' '" QORN_FONT_FACES "' '" + QORN_FONT_LICENCE + "' '" + again.string() +
                                "'";
    // A nonzero exit status from the generator fails the test before the trees are compared.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::set<std::string> built = ListTree(kDataFolder);
    // Both trees must list the same relative paths, and then every file must match byte for byte.
    EXPECT_EQ(ListTree(again), built);
    for (const std::string& file : built)
        EXPECT_TRUE(SameBytes(again / file, kDataFolder / file)) << file;
    // Once the run has finished, nothing may remain at the Data path with ".new" appended.
    EXPECT_FALSE(fs::exists(again.string() + ".new")) << "the work folder is gone";
}
