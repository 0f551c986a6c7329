// cKeywordLines: line splitting and the data-line rule of the model and animation text forms.
#include "graphics/cKeywordLines.h"

// A null pointer or a count of 0 or less gives size 0, so Next returns false at once.
cKeywordLines::cKeywordLines(const uint8_t* bytes, int byteCount)
    : text(reinterpret_cast<const char*>(bytes)), size(bytes && byteCount > 0 ? byteCount : 0)
{
}

void cKeywordLines::Rewind()
{
    position = 0;
    lineNumber = 0;
}

bool cKeywordLines::Next()
{
    while (position < size)
    {
        const int start = position;
        int end = start;
        while (end < size && text[end] != '\n')
            ++end;
        // Steps past the LF; a last line without one ends at size.
        position = end < size ? end + 1 : end;
        // Counts every line of the file, skipped ones included, so LineNumber matches the file.
        ++lineNumber;
        // A CR before the LF is dropped: "*A\r\n" gives length 2.
        const int length = (end > start && text[end - 1] == '\r') ? end - 1 - start : end - start;
        if (length == 0 || text[start] != '*')
        {
            scratch = "*DATA ";
            scratch.Append(text + start, length);
            line.Parse(scratch);
        }
        else
        {
            line.Parse(text + start, length);
        }
        isData = line.word == "*DATA";
        // A data line counts only with at least one argument, so blank lines are skipped; a
        // keyword line is skipped only when its parsed word is "<NULL>".
        if (isData ? line.ArgumentCount() > 0 : line.word != "<NULL>")
            return true;
    }
    return false;
}

int cKeywordLines::CountLines() const
{
    int lines = 0;
    for (int i = 0; i < size; ++i)
    {
        if (text[i] == '\n')
            ++lines;
    }
    // A last line without an LF counts too: "a\nb" gives 2 lines, while "a\n" gives 1.
    return size > 0 && text[size - 1] != '\n' ? lines + 1 : lines;
}
