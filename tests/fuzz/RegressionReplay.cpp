// Every input kept for a fuzz target, run through the target again: those that once made it
// fail (fuzz/regressions/<name>/) and its seeds (fuzz/corpus/<name>/). fuzz/KeptInputs.txt names
// each one, so that an input that goes missing fails its case instead of being skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace qnd::test {
namespace {

namespace fs = std::filesystem;

const fs::path kFuzzFolder = QND_FUZZ_FOLDER;
const fs::path kListing = kFuzzFolder / "KeptInputs.txt";
constexpr const char* kFolders[] = {"regressions", "corpus"};

// The listed inputs of this target, as paths below fuzz/: "<folder>/<target>/<input>".
std::vector<std::string> ListedInputs() {
    std::vector<std::string> inputs;
    std::ifstream listing(kListing);
    for (std::string line; std::getline(listing, line);) {
        const fs::path path(line);
        if (!line.empty() && line[0] != '#' && path.parent_path().filename() == QND_FUZZ_TARGET) {
            inputs.push_back(line);
        }
    }
    return inputs;
}

std::vector<std::string> FilesInFolders() {
    std::vector<std::string> files;
    for (const char* folder : kFolders) {
        const fs::path below = fs::path(folder) / QND_FUZZ_TARGET;
        if (!fs::is_directory(kFuzzFolder / below)) {
            continue;
        }
        for (const auto& entry : fs::directory_iterator(kFuzzFolder / below)) {
            if (entry.is_regular_file()) {
                files.push_back((below / entry.path().filename()).string());
            }
        }
    }
    return files;
}

TEST(FuzzKeptInputs, EveryFileKeptIsListed) {
    ASSERT_TRUE(fs::is_regular_file(kListing)) << kListing;
    const std::vector<std::string> listed = ListedInputs();
    for (const std::string& file : FilesInFolders()) {
        EXPECT_NE(std::find(listed.begin(), listed.end(), file), listed.end())
            << file << " is kept but not named in " << kListing;
    }
}

class KeptInput : public testing::TestWithParam<std::string> {};

TEST_P(KeptInput, Passes) {
    const fs::path path = kFuzzFolder / GetParam();
    ASSERT_TRUE(fs::is_regular_file(path)) << path << " is named in " << kListing << " but missing";
    // A failed check aborts the process, so the input is named before it runs.
    std::cerr << "replaying " << path.string() << "\n";
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
              0);
}

std::string CaseName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::replace_if(
        name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Listed, KeptInput, testing::ValuesIn(ListedInputs()), CaseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KeptInput);

}  // namespace
}  // namespace qnd::test
