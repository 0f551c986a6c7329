// cTextCache: the texts of the screens by their ids, looked up once through the interpreter's text table.
#pragma once

#include "base/cString.h"

#include <map>
#include <string>

// A screen asks for the same few dozen texts every frame; the table lookup goes through the interpreter,
// so each screen keeps what it has looked up. An id without a text shows as itself, as the table does.
class cTextCache
{
public:
    cString Look(const cString& id);

private:
    std::map<std::string, cString> texts;
};
