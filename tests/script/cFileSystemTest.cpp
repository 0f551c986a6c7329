// Tests of the file system: the three roots, the case-tolerant lookup, reading, writing back and bad paths.
#include "FileFixture.h"

#include "platform/OSPaths.h"
#include "platform/cOSFile.h"

#include <fcntl.h>
#include <sys/stat.h>

TEST_F(FileTest, TheFirstCharacterChoosesTheRoot)
{
    WriteDisk("Data/config.qsc", "data");
    WriteDisk("xdg/Tessaverde/Vexmoor/config.qsc", "user data");
    WriteDisk("User/x.qsc", "user");
    EXPECT_EQ(ReadThrough("config.qsc"), "data");
    EXPECT_EQ(ReadThrough("@Tessaverde\\Vexmoor\\config.qsc"), "user data");
    EXPECT_EQ(ReadThrough("#x.qsc"), "user");
    cFS_File* file = fileSystem->Open("@Tessaverde\\Vexmoor\\config.qsc");
    // The full path is the root joined to the rest as written, so the backslashes after the @ root
    // stay as they were.
    EXPECT_STREQ(fileSystem->GetFullPath(file).Text(), ((folder / "xdg").string() + "/Tessaverde\\Vexmoor\\config.qsc").c_str());
    fileSystem->Close(file);
    EXPECT_EQ(fileSystem->OpenFileCount(), 0);
}

TEST_F(FileTest, ABaseFolderHoldsDataAndUserWithoutMovingTheProcess)
{
    WriteDisk("Data/config.qsc", "working folder");
    WriteDisk("elsewhere/Data/config.qsc", "base folder");
    WriteDisk("elsewhere/User/x.qsc", "base user");
    WriteDisk("xdg/Tessaverde/Vexmoor/config.qsc", "user data");
    // The base folder moves the Data and User roots only; the @ root below still reads from the
    // xdg folder.
    fileSystem->SetBaseFolder((folder / "elsewhere").c_str());

    EXPECT_EQ(ReadThrough("config.qsc"), "base folder");
    EXPECT_EQ(ReadThrough("#x.qsc"), "base user");
    EXPECT_EQ(ReadThrough("@Tessaverde\\Vexmoor\\config.qsc"), "user data");
    // A new file is made in the base folder's Data, and the working folder's Data gets nothing.
    cFS_File* file = fileSystem->Open("new.qsc");
    EXPECT_STREQ(fileSystem->GetFullPath(file).Text(),
                 ((folder / "elsewhere").string() + "/Data/new.qsc").c_str());
    file->Write(cString("new"));
    fileSystem->Close(file);
    EXPECT_EQ(ReadDisk("elsewhere/Data/new.qsc"), "new");
    EXPECT_FALSE(OnDisk("Data/new.qsc"));

    // A climbing path stays out of the base folder's parent too.
    WriteDisk("secret.qsc", "outside");
    // From the base Data folder this path would reach the test folder's secret.qsc, yet it reads
    // as empty.
    EXPECT_EQ(ReadThrough("../../secret.qsc"), "");
}

TEST_F(FileTest, ComponentsMatchExactlyFirstAndThenWithoutCase)
{
    WriteDisk("Data/Scripts/Levels/Level01.qsc", "level");
    WriteDisk("Data/Textures/fonts/system.qtx", "console sheet");
    WriteDisk("Data/Textures/Fonts/system.qtx", "font sheet");
    // Each name in the path is matched exactly first, so fonts and Fonts reach their own sheets;
    // only where no exact match exists, as with TEXTURES or System.qtx, is case ignored.
    EXPECT_EQ(ReadThrough("scripts/levels/LEVEL01.qsc"), "level");
    EXPECT_EQ(ReadThrough("Scripts\\Levels\\Level01.qsc"), "level");
    EXPECT_EQ(ReadThrough("Textures/fonts/system.qtx"), "console sheet");
    EXPECT_EQ(ReadThrough("Textures/Fonts/system.qtx"), "font sheet");
    EXPECT_EQ(ReadThrough("TEXTURES/Fonts/System.qtx"), "font sheet");

    // A new file below a folder named in another case lands in that folder, keeping its own case.
    cFS_File* file = fileSystem->Open("scripts/levels/NewLevel.qsc");
    file->Write(cString("new"));
    fileSystem->Close(file);
    EXPECT_EQ(ReadDisk("Data/Scripts/Levels/NewLevel.qsc"), "new");
    // The new file is then found again through a different case of its own name.
    EXPECT_EQ(ReadThrough("Scripts/Levels/newlevel.qsc"), "new");

    // Below a folder named exactly, only the last name is looked up; doubled separators are one.
    EXPECT_EQ(ReadThrough("Scripts//Levels/level01.QSC"), "level");
    // A missing last name keeps the case it was given.
    EXPECT_EQ(ResolvePath("Data/Scripts/Levels/Missing.QSC"), "Data/Scripts/Levels/Missing.QSC");
    EXPECT_EQ(ResolvePath("Data/Scripts//Levels/Missing.qsc"), "Data/Scripts/Levels/Missing.qsc");
    // A folder named in another case is corrected to the case on disk, Scripts here.
    EXPECT_EQ(ResolvePath("Data/scripts/Levels/Missing.qsc"), "Data/Scripts/Levels/Missing.qsc");
    // A name below a file is kept as given, while the file's own name is corrected from
    // level01.qsc to Level01.qsc.
    EXPECT_EQ(ResolvePath("Data/Scripts/Levels/level01.qsc/x"), "Data/Scripts/Levels/Level01.qsc/x");
    // Only a name its folder, named exactly, does not list in any case is surely missing.
    EXPECT_TRUE(IsSurelyMissing("Data/Scripts/Levels/Missing.qsc"));
    EXPECT_FALSE(IsSurelyMissing("Data/Scripts/Levels/LEVEL01.QSC"));
    EXPECT_FALSE(IsSurelyMissing("Data/Scripts/Levels/Level01.qsc"));
    // Here the folder is not named exactly, so the lookup cannot be sure the file is missing.
    EXPECT_FALSE(IsSurelyMissing("Data/scripts/Levels/Missing.qsc"));
    // A trailing separator leaves an empty last name, which does not count as surely missing.
    EXPECT_FALSE(IsSurelyMissing("Data/Scripts/Levels/"));
    // The folder's listing answers without a look at the path itself; it never holds "." or "..".
    EXPECT_FALSE(IsSurelyMissing("Data/Scripts/Levels/."));
    EXPECT_FALSE(IsSurelyMissing("Data/Scripts/Levels/.."));
}

TEST_F(FileTest, AFileMadeRightAfterItsFolderWasLookedAtIsFoundInAnyCase)
{
    WriteDisk("Data/Saves/First.qsc", "first");
    EXPECT_EQ(ReadThrough("saves/first.qsc"), "first");
    EXPECT_TRUE(IsSurelyMissing("Data/Saves/Second.qsc"));
    struct stat before;
    ASSERT_EQ(stat((folder / "Data/Saves").c_str(), &before), 0);
    WriteDisk("Data/Saves/Second.qsc", "second");
    // A coarse file system clock leaves the folder's time as it was when the second file comes
    // within the same tick.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    // Putting the folder's access and modification times back to their values from before the
    // write makes it look unchanged by its times alone; the lookups below must still find
    // Second.qsc in any case.
    ASSERT_EQ(utimensat(AT_FDCWD, (folder / "Data/Saves").c_str(), times, 0), 0);
    EXPECT_FALSE(IsSurelyMissing("Data/Saves/Second.qsc"));
    EXPECT_FALSE(IsSurelyMissing("Data/Saves/SECOND.qsc"));
    EXPECT_EQ(ReadThrough("saves/SECOND.qsc"), "second");
}

TEST_F(FileTest, ListingMatchesPatternsWithoutCaseInNameOrder)
{
    WriteDisk("xdg/Tessaverde/Vexmoor/profile2.qsc", "");
    WriteDisk("xdg/Tessaverde/Vexmoor/Profile1.QSC", "");
    WriteDisk("xdg/Tessaverde/Vexmoor/profile10.qsc", "");
    WriteDisk("xdg/Tessaverde/Vexmoor/config.qsc", "");
    std::filesystem::create_directories(folder / "xdg/Tessaverde/Vexmoor/profile3.qsc");
    // The folder is named in lower case and still found; ? matches one character, so profile10.qsc
    // is left out, and profile3.qsc is a folder, so it is not listed.
    const std::vector<std::string> found = ListFiles((folder / "xdg/tessaverde/vexmoor").string(), "profile?.qsc");
    EXPECT_EQ(found, (std::vector<std::string>{"Profile1.QSC", "profile2.qsc"}));
}

TEST_F(FileTest, AMissingFileReadsNothingAndWritesNothing)
{
    cFS_File* file = fileSystem->Open("nothing.qsc");
    // Opening a missing file still gives a handle, and it reports itself writable.
    EXPECT_FALSE(fileSystem->Exists(file));
    EXPECT_TRUE(file->writable);
    char buffer[4] = {};
    EXPECT_FALSE(file->Read(buffer, 4));
    EXPECT_TRUE(file->ReadLine().IsEmpty());
    fileSystem->Close(file);
    // Closing with nothing written makes no file.
    EXPECT_FALSE(OnDisk("Data/nothing.qsc"));

    file = fileSystem->Open("#made.qsc");
    file->WriteLine("echo made");
    file->WriteInt32(0x01020304);
    fileSystem->Close(file);
    // WriteLine adds a carriage return and line feed, 11 bytes in all, and WriteInt32 puts the low
    // byte first, so 0x01020304 adds 04 03 02 01 for 15 bytes.
    EXPECT_EQ(ReadDisk("User/made.qsc"), std::string("echo made\r\n\x04\x03\x02\x01", 15));
}

TEST_F(FileTest, ReadingPastTheEndCopiesTheRestButAdvancesFully)
{
    WriteDisk("Data/abc.bin", "abc");
    cFS_File* file = fileSystem->Open("abc.bin");
    char buffer[8] = {};
    file->SetPosition(1);
    // From position 1 only two bytes remain: bc is copied, the zeroed buffer ends the string after
    // them, and the position still moves the full 8 to 9, past the three-byte end.
    EXPECT_TRUE(file->Read(buffer, 8));
    EXPECT_STREQ(buffer, "bc");
    EXPECT_EQ(file->GetPosition(), 9);
    EXPECT_TRUE(file->AtEnd());
    fileSystem->Close(file);
}

TEST_F(FileTest, ReadLineCutsAtCarriageReturnLineFeed)
{
    WriteDisk("Data/lines.txt", "one\r\n\r\ntwo\nstill two\r\nlast");
    cFS_File* file = fileSystem->Open("lines.txt");
    std::vector<std::string> lines;
    while (!file->AtEnd())
        lines.push_back(file->ReadLine().Text());
    fileSystem->Close(file);
    // Only a carriage return and line feed end a line: a bare line feed stays inside it, two pairs
    // in a row give an empty line, and a last line with no ending is still returned.
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "", "two\nstill two", "last"}));
}

TEST_F(FileTest, WritingBackReplacesTheFileAndKeepsItOnFailure)
{
    WriteDisk("Data/save.qsc", "old contents");
    cFS_File* file = fileSystem->Open("save.qsc");
    file->Empty();
    file->Write(cString("new contents that are longer"));
    // With a write failure injected, Close keeps the old contents, shows the WriteFile box and
    // leaves Data holding only save.qsc.
    cOSFile::InjectWriteFailureAfter(5);
    fileSystem->Close(file);
    EXPECT_EQ(ReadDisk("Data/save.qsc"), "old contents");
    EXPECT_EQ(boxes, (std::vector<std::string>{"Fatal Error!: WriteFile failed!"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "Data"), {}), 1) << "no temporary is left";

    file = fileSystem->Open("save.qsc");
    file->SetPosition(4);
    file->Write(cString("stuff"));
    fileSystem->Close(file);
    // The write at position 4 overwrites in place: "conte" at positions 4 to 8 becomes stuff, and
    // "nts" stays.
    EXPECT_EQ(ReadDisk("Data/save.qsc"), "old stuffnts");
}

TEST_F(FileTest, AZeroByteWriteTruncatesAndReportsWriteFailed)
{
    WriteDisk("Data/empty.qsc", "something");
    cFS_File* file = fileSystem->Open("empty.qsc");
    file->Empty();
    // Closing an emptied file with nothing written leaves a zero-byte file yet shows a box, with a
    // message of its own apart from the WriteFile failure.
    fileSystem->Close(file);
    EXPECT_TRUE(OnDisk("Data/empty.qsc"));
    EXPECT_EQ(ReadDisk("Data/empty.qsc"), "");
    EXPECT_EQ(boxes, (std::vector<std::string>{"Fatal Error!: Write failed!"}));
}

TEST_F(FileTest, ReadOnlyFilesFoldersAndClimbingPathsAreNotWritten)
{
    WriteDisk("Data/locked.qsc", "locked");
    chmod((folder / "Data/locked.qsc").c_str(), 0444);
    // A read-only file exists but is not writable, and its contents stay as they were.
    cFS_File* file = fileSystem->Open("locked.qsc");
    EXPECT_TRUE(fileSystem->Exists(file));
    EXPECT_FALSE(file->writable);
    EXPECT_FALSE(file->Write(cString("x")));
    fileSystem->Close(file);
    EXPECT_EQ(ReadDisk("Data/locked.qsc"), "locked");

    std::filesystem::create_directories(folder / "Data/folder.qsc");
    file = fileSystem->Open("folder.qsc");
    EXPECT_FALSE(fileSystem->Exists(file));
    EXPECT_FALSE(file->Write(cString("x")));
    fileSystem->Close(file);

    WriteDisk("outside.qsc", "outside");
    // A climbing path does not exist for the file system even though the file is on disk, and none
    // of these refused writes shows a box.
    file = fileSystem->Open("../outside.qsc");
    EXPECT_FALSE(fileSystem->Exists(file));
    EXPECT_FALSE(file->Write(cString("x")));
    fileSystem->Close(file);
    EXPECT_EQ(ReadDisk("outside.qsc"), "outside");
    EXPECT_TRUE(boxes.empty());
}
