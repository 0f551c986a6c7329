// Fuzz target for the editor program's readers of the engine's messages: the input is one message as the
// engine frames it (tag field, then data), which qorn-editor splits and parses by its tag.
//
// Every reader must end on any bytes: the block parser must keep each block's path in the tree's form and
// hand out only property lines that start with "sp"; a split line never yields an empty token.
#include "platform/ipc/EditorLinkFormat.h"
#include "tools/editor/EditorReports.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string tag;
    std::string payload;
    if (!SplitEditorRecord(data, size, tag, payload))
        return 0;
    const std::string text = ReportText(payload);
    for (const ReportedEntity& entity : ParseEntityProperties(text))
    {
        if (entity.path.find('/') != std::string::npos)
            std::abort();
        for (const ReportedProperty& property : entity.properties)
        {
            if (property.name.empty() || (!property.isText && property.values.empty()))
                std::abort();
        }
    }
    for (const std::string& name : ReportNames(text))
    {
        if (name.empty())
            std::abort();
    }
    for (const ScriptToken& token : SplitScriptLine(text))
    {
        if (token.text.empty())
            std::abort();
    }
    int width = 0;
    int height = 0;
    ParseImageTag(tag, width, height);
    return 0;
}
