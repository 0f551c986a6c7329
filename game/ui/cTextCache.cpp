// cTextCache: the texts of the screens by their ids, looked up once through the interpreter's text table.
#include "game/ui/cTextCache.h"

#include "script/cInterpreter.h"

cString cTextCache::Look(const cString& id)
{
    if (id.IsEmpty())
        return id;
    const std::string key = id.Text();
    const auto found = texts.find(key);
    if (found != texts.end())
        return found->second;
    cInterpreter* interpreter = cInterpreter::Get();
    cString text = interpreter ? interpreter->GetText(id) : cString();
    if (text.IsEmpty())
        text = id;
    texts[key] = text;
    return text;
}
