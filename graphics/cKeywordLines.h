// cKeywordLines: reads the text forms of models and animations line by line as a keyword with its arguments.
#pragma once

#include "base/cString.h"
#include "base/cVector.h"
#include "script/cCommand.h"

#include <cstdint>

// Each line is split like a script command line (blanks, commas and TABs separate, quotes group); its
// first word is the keyword. A line whose first character is not an asterisk is a data line: it reads
// as if "*DATA " stood in front of it. Lines end at CR LF or at a lone LF; lines without any word are
// passed over.
class cKeywordLines
{
public:
    cKeywordLines(const uint8_t* bytes, int size);

    // Moves to the next line with words; false at the end.
    bool Next();
    // Back to the start for another pass.
    void Rewind();

    const cString& Keyword() const { return line.word; }
    bool Is(const char* keyword) const { return line.word == keyword; }
    bool IsData() const { return isData; }
    int ArgumentCount() const { return line.ArgumentCount(); }
    const cString& Text(int index) const { return line.Argument(index).text; }
    float Number(int index) const { return line.Argument(index).value; }
    int32_t Integer(int index) const { return line.Argument(index).IntegerValue(); }
    cVector Vector(int first) const { return {Number(first), Number(first + 1), Number(first + 2)}; }
    // 1 for the first line of the file.
    int LineNumber() const { return lineNumber; }
    // The number of lines of the file: no section can hold more data lines than this.
    int CountLines() const;

private:
    const char* text;
    int size;
    int position = 0;
    int lineNumber = 0;
    bool isData = false;
    cCommand line;
    cString scratch;
};
