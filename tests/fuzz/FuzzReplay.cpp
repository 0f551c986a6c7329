// The replay driver: runs a fuzz target on its kept inputs, so every one of them stays a regression test.
//
// The kept inputs are the seeds and each crash or hang input a fuzzer found. Each argument is an input file
// or a folder of them (taken in name order, hidden files skipped). The name of each input goes to standard
// error before it runs, so a failure points at its input. No input at all is a failure: a kept folder that is
// missing or empty tests nothing. Neither may a target change the working directory: libFuzzer's corpus
// paths are relative to it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace
{
std::vector<std::filesystem::path> InputsOf(const std::filesystem::path& argument)
{
    std::error_code error;
    if (!std::filesystem::is_directory(argument, error))
        return {argument};
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(argument, error))
    {
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

bool Replay(const std::filesystem::path& input, const std::filesystem::path& working)
{
    std::ifstream in(input, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "cannot read %s\n", input.c_str());
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "input %s\n", input.c_str());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    std::error_code error;
    if (std::filesystem::current_path(error) != working)
    {
        std::fprintf(stderr, "the target changed the working directory\n");
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path working = std::filesystem::current_path();
    int replayed = 0;
    for (int i = 1; i < argc; ++i)
    {
        for (const std::filesystem::path& input : InputsOf(argv[i]))
        {
            if (!Replay(input, working))
                return 1;
            ++replayed;
        }
    }
    std::printf("replayed %d inputs\n", replayed);
    return replayed > 0 ? 0 : 1;
}
