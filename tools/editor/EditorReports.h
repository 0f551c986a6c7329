// EditorReports: pure parsers of what the engine tells its editor (tags, trees, property blocks, lists).
#pragma once

#include <string>
#include <vector>

// The engine's reports are texts of CR LF lines. Paths in "treedata" join names with "|", paths in
// "entityproperties" with "/"; the client keeps the tree's form ("|") everywhere and converts.

// A script token and whether a quote opened it (texts are quoted, numbers are not).
struct ScriptToken
{
    std::string text;
    bool quoted = false;
};

// One property line of a block: `sp "NAME" VALUE...`.
struct ReportedProperty
{
    std::string name;
    std::vector<std::string> values;
    // A text property (its value was quoted, or it has none); otherwise one number per value.
    bool isText = false;
};

// One entity of an "entityproperties" report: its path below the world ("" for the world itself), its
// class word and its properties in the engine's order (the name first).
struct ReportedEntity
{
    std::string path;
    std::string entityClass;
    std::vector<ReportedProperty> properties;

    const ReportedProperty* Find(const std::string& name) const;
};

// The message's data as text: one trailing zero ("consoleoutput" carries it) dropped.
std::string ReportText(const std::string& data);

// The lines of a report, split at CR LF (a lone LF also ends a line); a last empty line is dropped.
std::vector<std::string> ReportLines(const std::string& text);

// The non-empty lines: "treedata", "entitytypelist", "materiallist".
std::vector<std::string> ReportNames(const std::string& text);

// A line split by the interpreter's rules: blanks, commas and TABs separate; either quote opens a
// section that the next quote of either kind closes; no escapes; an empty section makes no token.
std::vector<ScriptToken> SplitScriptLine(const std::string& line);

// The blocks of an "entityproperties" report; "***" lines separate them. Lines that are not property
// lines are skipped; a block without its class line is dropped.
std::vector<ReportedEntity> ParseEntityProperties(const std::string& text);

// "a/b/c" as the tree writes it, "a|b|c".
std::string TreePathOf(const std::string& slashPath);

// The size in an "image W H" tag; false for other tags.
bool ParseImageTag(const std::string& tag, int& width, int& height);
