// Every input that once made a fuzz target fail, and every seed, run through the target again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace qnd::test {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> KeptInputs() {
    std::vector<fs::path> inputs;
    std::istringstream folders(QND_FUZZ_INPUTS);
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!fs::is_directory(folder)) {
            continue;
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                inputs.push_back(entry.path());
            }
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

TEST(FuzzRegressions, EveryKeptInputPasses) {
    for (const fs::path& path : KeptInputs()) {
        SCOPED_TRACE(path.string());
        // A failed check aborts the process, so the input is named before it runs.
        std::cerr << "replaying " << path.string() << "\n";
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        EXPECT_EQ(
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
            0);
    }
}

}  // namespace
}  // namespace qnd::test
