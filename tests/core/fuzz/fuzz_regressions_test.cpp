// Every input a fuzz target ever failed on (fuzz/regressions/<target>/) is replayed through the
// same entry the fuzzer calls, so a fault once fixed stays fixed in the normal suite; and the
// seeds of every target are checked to be files and conversations the program takes as valid
// (a seed the program refuses would start the fuzzer outside its format).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/entries.h"

namespace quilor::test {
namespace {

std::vector<uint8_t> ReadInput(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FuzzTarget : public ::testing::TestWithParam<std::string> {};
class FuzzRegressions : public ::testing::TestWithParam<std::string> {};

const std::vector<std::string> kTargets = {"receive",    "intel_hex",    "srecord", "binary",  "opf",     "port_list",
                                           "log_config", "flash_driver", "project", "package", "records", "firmware"};

// The folders of fuzz/regressions/ when the suite was built (CMake lists them; a new folder makes
// the build list its test).
std::vector<std::string> RegressionFolders() {
    std::vector<std::string> names;
    std::string list = QUILOR_FUZZ_REGRESSION_FOLDERS;
    for (size_t start = 0; start < list.size();) {
        const size_t end = std::min(list.find(',', start), list.size());
        if (end > start) names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// A crash, a sanitizer report or an exception other than the program's own error ends the test.
TEST_P(FuzzRegressions, RegressionInputsReplay) {
    const fuzz::Target* target = fuzz::FindTarget(GetParam());
    ASSERT_NE(target, nullptr) << "fuzz/regressions/" << GetParam() << " names no fuzz target";
    const std::filesystem::path dir = std::filesystem::path(QUILOR_FUZZ_DIR) / "regressions" / GetParam();
    std::error_code ec;
    ASSERT_TRUE(std::filesystem::is_directory(dir, ec)) << dir << " is gone: build again";
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().filename().string().front() == '.') continue;
        SCOPED_TRACE(entry.path().string());
        const std::vector<uint8_t> input = ReadInput(entry.path());
        EXPECT_NO_THROW(target->entry(input.data(), input.size()));
        ++replayed;
    }
    RecordProperty("replayed", replayed);
}

// Catches a seed maker that no longer writes a valid file (or a conversation the program refuses).
TEST_P(FuzzTarget, SeedsAreTakenAsValid) {
    const fuzz::Target* target = fuzz::FindTarget(GetParam());
    ASSERT_NE(target, nullptr);
    const auto seeds = fuzz::Seeds(GetParam());
    ASSERT_FALSE(seeds.empty());
    for (size_t i = 0; i < seeds.size(); ++i) {
        SCOPED_TRACE("seed " + std::to_string(i));
        EXPECT_TRUE(target->entry(seeds[i].data(), seeds[i].size()));
    }
}

std::string ParamName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

INSTANTIATE_TEST_SUITE_P(Fuzz, FuzzTarget, ::testing::ValuesIn(kTargets), ParamName);
// Only the targets that have regression inputs get a replay test (none is skipped).
INSTANTIATE_TEST_SUITE_P(Fuzz, FuzzRegressions, ::testing::ValuesIn(RegressionFolders()), ParamName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FuzzRegressions);

}  // namespace
}  // namespace quilor::test
