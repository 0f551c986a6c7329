// FuzzScratchFolder: a private folder with Data/ and User/ for a fuzz target's files, found by absolute path.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// A harness writes the files its input is cut into below this folder and points the file system at it
// (cFileSystem::SetBaseFolder). The process's working directory is never changed: libFuzzer and the
// replay driver are given corpus paths relative to it. The folder is removed when the target exits.
class FuzzScratchFolder
{
public:
    explicit FuzzScratchFolder(const char* target)
        : path(std::filesystem::temp_directory_path() /
               ("qorn-fuzz-" + std::string(target) + "-" + std::to_string(getpid())))
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
        std::filesystem::create_directories(path / "Data", ignored);
        std::filesystem::create_directories(path / "User", ignored);
    }
    ~FuzzScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    FuzzScratchFolder(const FuzzScratchFolder&) = delete;
    FuzzScratchFolder& operator=(const FuzzScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path Data(const char* name) const { return path / "Data" / name; }

private:
    std::filesystem::path path;
};
