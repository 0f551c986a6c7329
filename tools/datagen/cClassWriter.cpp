// cClassWriter: makes each bug class's two scripts from the class table, the insects and their sounds.
#include "tools/datagen/cClassWriter.h"

#include "tools/datagen/cBlockFile.h"
#include "tools/datagen/cClassTable.h"
#include "tools/datagen/cInsectRig.h"
#include "tools/datagen/cOutputFolder.h"
#include "tools/datagen/cScriptWriter.h"
#include "tools/datagen/cSourceFile.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace
{
// "AttackSfx", "AttackBSfx" and "ProjectileSfx" per class, from the sound list ("-" for none).
using SoundTable = std::map<std::string, std::vector<std::string>>;

const char* const kSoundProperties[] = {"AttackSfx", "AttackBSfx", "ProjectileSfx"};
const char* const kAnimations[][2] = {{"AnimWalk", "_walk"},           {"AnimIdle", "_idle"},
                                      {"AnimNormalAttack", "_attack"}, {"AnimSpecialAttack", "_special"},
                                      {"AnimHurt", "_hurt"},           {"AnimSpecialMove", "_move"}};
constexpr size_t kHitFrames = 4;

bool ReadSounds(const std::string& path, SoundTable& sounds, std::string& error)
{
    std::string text;
    if (!cSourceFile::Read(path, text))
    {
        error = "Cannot read '" + path + "'.";
        return false;
    }
    const std::vector<std::vector<std::string>> lines = cSourceFile::WordLines(text);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const std::vector<std::string>& words = lines[i];
        if (words.empty())
            continue;
        if (words.size() != 4)
        {
            error = path + ":" + std::to_string(i + 1) + ": expected a class and three sounds.";
            return false;
        }
        sounds[words[0]] = {words[1], words[2], words[3]};
    }
    return true;
}

std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

std::string Upper(const std::string& text)
{
    std::string upper;
    for (char c : text)
        upper += char(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Sets a property, replacing an earlier value in place so that each is written once.
void Set(cClassWriter::Lines& lines, const std::string& property, const std::string& value)
{
    for (auto& line : lines)
    {
        if (line.first == property)
        {
            line.second = value;
            return;
        }
    }
    lines.emplace_back(property, value);
}

float NumberOf(const cClassWriter::Lines& lines, const std::string& property)
{
    for (const auto& line : lines)
    {
        if (line.first == property)
            return std::strtof(line.second.c_str(), nullptr);
    }
    return 0.0f;
}

// The lines the conventions give: model, scale, animations, hit frames, labels and sounds.
void AddConventions(const cInsectRig& rig, const std::vector<std::string>& sounds, cClassWriter::Lines& bug)
{
    const std::string model = "Bugs/" + rig.name;
    // The scale comes first: applying "Model" loads the model at the scale set then. On the field bugs
    // are drawn larger than their rigs (and their bodies), so that a player reads them at the camera's
    // distance over the whole map.
    Set(bug, "ScaleFactor", Number(rig.scale * cClassWriter::kFieldScale));
    Set(bug, "Model", model);
    for (const auto& animation : kAnimations)
        Set(bug, animation[0], model + animation[1]);
    // The meshes' own blended lighting, in the form that has a "_red" variant: side 1's bugs take it,
    // and its red glow marks them even where the side tint has little to colour (red and dark bodies).
    Set(bug, "Material0", "SYSTEM/blendedlightedbright");
    std::string hits;
    for (size_t i = 0; i < kHitFrames; ++i)
        hits += (i ? " " : "") + (i < rig.hits.size() ? Number(rig.hits[i]) : std::string("-1"));
    Set(bug, "AttackHitFrame", hits);
    Set(bug, "WinText", "BUG_WINTEXT");
    Set(bug, "BaseText", "BUG_BASETEXT");
    for (size_t i = 0; i < sounds.size() && i < 3; ++i)
    {
        if (sounds[i] != "-")
            Set(bug, kSoundProperties[i], sounds[i]);
    }
}

bool BuildClass(const cClassTable::Row& row, const cBlockFile& insects, const SoundTable& sounds,
                cClassWriter::ClassScripts& scripts, std::string& error)
{
    const std::string where = "class '" + row.name + "': ";
    const cBlockFile::Block* block = insects.Find(row.name);
    cInsectRig rig;
    if (!block || !rig.Read(insects, *block, error))
    {
        error = where + (block ? error : "no insect of that name in '" + insects.GetFileName() + "'.");
        return false;
    }
    const auto sound = sounds.find(row.name);
    AddConventions(rig, sound == sounds.end() ? std::vector<std::string>() : sound->second, scripts.bug);
    scripts.name = row.name;
    for (const cClassTable::Value& value : row.values)
        Set(cClassTable::IsPurchaseProperty(value.property) ? scripts.purchase : scripts.bug, value.property,
            value.value);
    if (NumberOf(scripts.bug, "Mass") <= 0.0f)
    {
        error = where + "a bug needs a \"Mass\" above 0, or it never moves.";
        return false;
    }
    if (NumberOf(scripts.bug, "AnimBaseSpeed") <= 0.0f)
    {
        error = where + "\"AnimBaseSpeed\" must be above 0, or a standing bug never finishes an attack.";
        return false;
    }
    if (!scripts.purchase.empty())
    {
        const std::string id = "BUG_" + Upper(row.name);
        cClassWriter::Lines purchase{
            {"NameText", id + "_NAME"}, {"StatText", id + "_STAT"}, {"DescText", id + "_DESC"}};
        for (const auto& line : scripts.purchase)
            Set(purchase, line.first, line.second);
        scripts.purchase = purchase;
    }
    return true;
}
} // namespace

bool cClassWriter::Build(const std::string& tablePath, const std::string& insectsPath,
                         const std::string& soundsPath, std::vector<ClassScripts>& classes,
                         std::string& error)
{
    cClassTable table;
    cBlockFile insects;
    SoundTable sounds;
    if (!table.Load(tablePath))
    {
        error = table.GetError();
        return false;
    }
    if (!insects.Load(insectsPath))
    {
        error = insects.GetError();
        return false;
    }
    if (!ReadSounds(soundsPath, sounds, error))
        return false;
    classes.clear();
    for (const cClassTable::Row& row : table.GetRows())
    {
        ClassScripts scripts;
        if (!BuildClass(row, insects, sounds, scripts, error))
        {
            error = tablePath + ":" + std::to_string(row.line) + ": " + error;
            return false;
        }
        classes.push_back(scripts);
    }
    return true;
}

std::string cClassWriter::Script(const Lines& lines)
{
    std::vector<std::string> text;
    for (const auto& line : lines)
    {
        const bool quoted = cClassTable::IsTextProperty(line.first);
        text.push_back("sp \"" + line.first + "\" " + (quoted ? "\"" + line.second + "\"" : line.second));
    }
    return cScriptWriter::Compose(text);
}

bool cClassWriter::Write(cOutputFolder& output)
{
    std::vector<ClassScripts> classes;
    std::string problem;
    if (!Build(table, insects, sounds, classes, problem))
        return Fail(problem);
    for (const ClassScripts& scripts : classes)
    {
        if (!output.WriteFile("Scripts/Bugs/" + scripts.name + ".qsc", Script(scripts.bug)))
            return Fail(output.GetError());
        if (!scripts.purchase.empty() &&
            !output.WriteFile("Scripts/BugInfos/" + scripts.name + ".qsc", Script(scripts.purchase)))
            return Fail(output.GetError());
    }
    return true;
}
