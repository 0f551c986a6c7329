// cDataTool: makes the game's whole Data folder from the hand-written sources.
#include "tools/datagen/cDataTool.h"

#include "tools/datagen/cArtWriter.h"
#include "tools/datagen/cCampaignWriter.h"
#include "tools/datagen/cCharMapWriter.h"
#include "tools/datagen/cClassWriter.h"
#include "tools/datagen/cConsoleFontWriter.h"
#include "tools/datagen/cFileCopyWriter.h"
#include "tools/datagen/cFontWriter.h"
#include "tools/datagen/cGuiWriter.h"
#include "tools/datagen/cLanguageWriter.h"
#include "tools/datagen/cMapWriter.h"
#include "tools/datagen/cOutputFolder.h"
#include "tools/datagen/cScriptWriter.h"
#include "tools/datagen/cSoundWriter.h"
#include "tools/datagen/cSourceFile.h"
#include "tools/datagen/cWorldWriter.h"

#include <filesystem>
#include <sstream>
#include <system_error>

// Writes everything into "<output>.new/Data" and swaps it in for output only when every writer
// succeeded. For example, output "Data" gives work "Data.new" and fresh "Data.new/Data". The work
// folder is removed whether or not the run succeeded.
bool cDataTool::Run(const Paths& paths)
{
    if (!SetUpWriters(paths))
        return false;
    // The fresh data is made in a folder named "Data" below a work folder, as the engine reads it: the
    // portraits are drawn through the engine from the models written before them.
    const std::string work = paths.output + ".new";
    const std::string fresh = work + "/Data";
    std::error_code failure;
    // Clears what an earlier run left behind. A work folder that does not exist is not an error.
    std::filesystem::remove_all(work, failure);
    if (failure)
        return Fail("Cannot clear '" + work + "'. " + failure.message() + ".");
    // The && short-circuits, so Replace runs only after WriteAll succeeded and the old output
    // stays untouched when a writer fails.
    const bool written = WriteAll(fresh) && Replace(fresh, paths.output);
    // After a successful Replace, fresh has been moved away, so this removes only the leftover
    // work folder. A failure here goes unreported.
    std::filesystem::remove_all(work, failure);
    return written;
}

// The charset and campaign are loaded before any writer is made because writers are built from
// them; cCampaignWriter keeps a reference to campaign, so this object must outlive the writers.
// The push order is the order in which WriteAll runs them.
bool cDataTool::SetUpWriters(const Paths& paths)
{
    const std::string text = paths.sources + "/text/";
    if (!charset.Load(text + "charset.txt"))
        return Fail(charset.GetError());
    const std::string campaignPath = paths.sources + "/campaign/campaign.txt";
    if (!campaign.Load(campaignPath))
        return Fail(campaign.GetError());
    // Clearing makes a repeated call start from an empty list instead of appending a second set.
    writers.clear();
    writers.push_back(std::make_unique<cScriptWriter>(paths.sources + "/qsc"));
    auto language = std::make_unique<cLanguageWriter>(charset, text + "english.txt",
                                                      text + "required_ids.txt", "Scripts/lang4.qln");
    language->AddSource(campaignPath + " (its texts, line by line)", campaign.TextSource());
    writers.push_back(std::move(language));
    writers.push_back(std::make_unique<cCampaignWriter>(campaign, paths.sources + "/worlds",
                                                        paths.sources + "/audio/music"));
    writers.push_back(std::make_unique<cMapWriter>(campaign));
    writers.push_back(std::make_unique<cCharMapWriter>(charset, "Scripts/lang4_chars.qsc"));
    writers.push_back(std::make_unique<cFileCopyWriter>(paths.fontLicence, "Fonts/LICENSE-DejaVu.txt"));
    writers.push_back(std::make_unique<cArtWriter>(paths.sources + "/models"));
    writers.push_back(std::make_unique<cSoundWriter>(paths.sources + "/audio"));
    writers.push_back(
        std::make_unique<cWorldWriter>(paths.sources + "/worlds", paths.sources + "/models/props.txt"));
    writers.push_back(std::make_unique<cClassWriter>(paths.sources + "/classes/classes.txt",
                                                     paths.sources + "/models/insects.txt",
                                                     paths.sources + "/audio/classes.txt"));
    // Fonts are added here, before the GUI writer, so they are written ahead of it.
    if (!AddFonts(paths))
        return false;
    // Last: the portraits are drawn from the models written before.
    writers.push_back(std::make_unique<cGuiWriter>(cGuiWriter::Sources{
        paths.sources + "/gui", paths.sources + "/classes/classes.txt", paths.fontFaces}));
    return true;
}

// The font list: "sheet <name> <face file>" for a proportional font with its three sheets,
// "console <texture> <face file>" for the console's sheet; "#" starts a comment.
bool cDataTool::AddFonts(const Paths& paths)
{
    const std::string listPath = paths.sources + "/fonts/fonts.txt";
    std::string list;
    if (!cSourceFile::Read(listPath, list))
        return Fail("Cannot read '" + listPath + "'.");
    const std::vector<std::string> lines = cSourceFile::SplitLines(list);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        std::istringstream words(lines[i].substr(0, lines[i].find('#')));
        std::string kind;
        std::string name;
        std::string face;
        std::string extra;
        if (!(words >> kind))
            continue;
        const std::string where = listPath + ":" + std::to_string(i + 1) + ": ";
        // A successful read of extra means there was a fourth word, which is refused like a
        // missing one.
        if (!(words >> name >> face) || (words >> extra))
            return Fail(where + "expected a kind, a name and a face file.");
        const std::string facePath = paths.fontFaces + "/" + face;
        if (kind == "sheet")
            writers.push_back(std::make_unique<cFontWriter>(charset, name, facePath));
        else if (kind == "console")
            writers.push_back(std::make_unique<cConsoleFontWriter>(charset, name, facePath));
        else
            return Fail(where + "the kind '" + kind + "' is neither 'sheet' nor 'console'.");
    }
    return true;
}

// Runs the writers in list order into one cOutputFolder and stops at the first one that fails. Its
// message is prefixed with its Describe text, and later writers do not run.
bool cDataTool::WriteAll(const std::string& folder)
{
    cOutputFolder output(folder);
    for (const std::unique_ptr<cDataWriter>& writer : writers)
    {
        if (!writer->Write(output))
            return Fail(writer->Describe() + ": " + writer->GetError());
    }
    return true;
}

// A target that does not exist is not an error for remove_all, so the first run, with no old
// output, goes straight to the rename.
bool cDataTool::Replace(const std::string& fresh, const std::string& target)
{
    std::error_code failure;
    std::filesystem::remove_all(target, failure);
    if (failure)
        return Fail("Cannot remove the old '" + target + "'. " + failure.message() + ".");
    std::filesystem::rename(fresh, target, failure);
    if (failure)
        return Fail("Cannot move '" + fresh + "' to '" + target + "'. " + failure.message() + ".");
    return true;
}

// Keeps the message in error and returns false, so that a caller can return Fail(...) in one step.
bool cDataTool::Fail(const std::string& message)
{
    error = message;
    return false;
}
