// TestFiles: writing and reading whole files of a test's scratch folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Writes bytes as they are, making the folders on the way.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The file's bytes, or nothing when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
