// cClassWriter: makes each bug class's two scripts from the class table, the insects and their sounds.
#pragma once

#include "tools/datagen/cDataWriter.h"

#include <string>
#include <utility>
#include <vector>

class cClassTable;

// Per class of the table: "Scripts/Bugs/<class>.qsc" with the bug's properties, and for a class that is
// for sale "Scripts/BugInfos/<class>.qsc" with its price, reload, button order and text ids. What the
// table leaves to convention is filled in: the model "Bugs/<class>" with its scale, its material and six
// animations, the hit frames of its attack from the insect descriptions, the class's sounds, the text
// ids "BUG_<CLASS>_NAME", "_STAT" and "_DESC" and the labels "BUG_WINTEXT" and "BUG_BASETEXT".
class cClassWriter : public cDataWriter
{
public:
    using Lines = std::vector<std::pair<std::string, std::string>>; // property, value as written
    // How much larger than its rig a bug is drawn on the field.
    static constexpr float kFieldScale = 2.5f;

    struct ClassScripts
    {
        std::string name;
        Lines bug;      // Scripts/Bugs
        Lines purchase; // Scripts/BugInfos; empty for a class not for sale
    };

    cClassWriter(const std::string& tablePath, const std::string& insectsPath, const std::string& soundsPath)
        : table(tablePath), insects(insectsPath), sounds(soundsPath)
    {
    }

    std::string Describe() const override { return "bug classes from '" + table + "'"; }
    bool Write(cOutputFolder& output) override;

    // Every class's properties in the order they are written; false with the fault in error.
    static bool Build(const std::string& tablePath, const std::string& insectsPath,
                      const std::string& soundsPath, std::vector<ClassScripts>& classes, std::string& error);
    // The script text of the lines.
    static std::string Script(const Lines& lines);

private:
    std::string table;
    std::string insects;
    std::string sounds;
};
