// cBlockFile: the hand-written description files of the art: named blocks of "key value ..." lines.
#pragma once

#include <map>
#include <string>
#include <vector>

// The format, one item a line, "#" starting a comment:
//
//   [ant]                 starts the block "ant"
//   like bee              copies every line of the block "bee" written above (later lines override)
//   head 1.2 0.9 1.0      a key and its values
//
// A key given twice in a block keeps the last line. Values are read on request, so a reader reports
// a wrong value with the file and line it came from.
class cBlockFile
{
public:
    struct Line
    {
        std::vector<std::string> values;
        int number = 0; // line in the file
    };
    struct Block
    {
        std::string name;
        int line = 0;
        std::map<std::string, Line> keys;
    };

    bool Parse(const std::string& text, const std::string& fileName);
    bool Load(const std::string& path);
    const std::vector<Block>& GetBlocks() const { return blocks; }
    const Block* Find(const std::string& name) const;
    const std::string& GetError() const { return error; }
    const std::string& GetFileName() const { return file; }

private:
    bool Fail(int line, const std::string& message);

    std::string file;
    std::vector<Block> blocks;
    std::string error;
};

// Reads the values of one block, remembering the first fault with its file and line.
class cBlockReader
{
public:
    cBlockReader(const cBlockFile& file, const cBlockFile::Block& block) : source(file), entry(block) {}

    bool Has(const std::string& key) const { return entry.keys.count(key) != 0; }
    // The key's numbers; fallback when the key is absent. A value that is not a number, or a count other
    // than expected, is a fault.
    std::vector<float> Numbers(const std::string& key, const std::vector<float>& fallback);
    float Number(const std::string& key, float fallback) { return Numbers(key, {fallback})[0]; }
    // A colour written as RRGGBB or AARRGGBB.
    uint32_t Colour(const std::string& key, uint32_t fallback);
    std::string Word(const std::string& key, const std::string& fallback);
    std::vector<std::string> Words(const std::string& key) const;
    int LineOf(const std::string& key) const;

    bool Ok() const { return error.empty(); }
    const std::string& GetError() const { return error; }
    const std::string& Name() const { return entry.name; }
    void Fault(const std::string& key, const std::string& message);

private:
    const cBlockFile& source;
    const cBlockFile::Block& entry;
    std::string error;
};
