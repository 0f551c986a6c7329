// QuotableText: a text made fit to stand between quotes on a line of a saved script and read back as written.
#pragma once

#include "base/cString.h"

// A script line ends at a line break, and a quoted text at either quote mark (" or '): quote marks become
// grave accents and control bytes blanks, so that the saved text reads back as it was written.
inline cString QuotableText(const cString& text)
{
    cString result;
    for (int index = 0; index < text.Length(); ++index)
    {
        const char character = text[index];
        const bool quote = character == '"' || character == '\'';
        result += quote ? '`' : (unsigned char)(character) < 0x20 ? ' ' : character;
    }
    return result;
}
