// The fuzz entries keep one harness for the whole run and put it back before every input. An
// input must meet exactly the starting state it would meet on a harness made for it alone: any
// state one input leaves to the next makes findings irreproducible and hides faults. For every
// target, each input's result (a digest of the entry's answer, every call the stand-ins saw,
// the files left in the program folder and the whole Bench afterwards) after the others, on one
// harness, must equal its result on a new harness.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fuzz/entries.h"
#include "fuzz/harness.h"

namespace quilor::test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadInput(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Up to `most` files of a folder, spread evenly over its name order.
std::vector<Bytes> SomeFiles(const std::filesystem::path& dir, size_t most) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().filename().string().front() != '.') files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<Bytes> out;
    const size_t step = std::max<size_t>(1, (files.size() + most - 1) / most);
    for (size_t i = 0; i < files.size(); i += step) out.push_back(ReadInput(files[i]));
    return out;
}

class FuzzHarness : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzHarness, AnInputAfterOthersGivesTheResultItGivesAlone) {
    const fuzz::Target* target = fuzz::FindTarget(GetParam());
    ASSERT_NE(target, nullptr);
    const std::filesystem::path fuzzDir = QUILOR_FUZZ_DIR;
    std::vector<Bytes> inputs = fuzz::Seeds(GetParam());
    for (const char* kept : {"corpus", "regressions"})
        for (Bytes& b : SomeFiles(fuzzDir / kept / GetParam(), 12)) inputs.push_back(std::move(b));
    // Largest first, so that each input follows one that could leave more behind; the empty
    // input last (it may end before touching anything).
    std::stable_sort(inputs.begin(), inputs.end(), [](const Bytes& a, const Bytes& b) { return a.size() > b.size(); });
    inputs.push_back({});

    std::vector<uint64_t> alone;
    for (const Bytes& in : inputs) {
        fuzz::Harness fresh;
        alone.push_back(fuzz::ResultDigest(*target, fresh, in.data(), in.size()));
    }
    fuzz::Harness reused;
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE("input " + std::to_string(i) + " of " + std::to_string(inputs.size()) + ", " +
                     std::to_string(inputs[i].size()) + " bytes");
        EXPECT_EQ(fuzz::ResultDigest(*target, reused, inputs[i].data(), inputs[i].size()), alone[i]);
    }
    // The digest sees the inputs at all: different inputs give different results.
    EXPECT_GT(std::set<uint64_t>(alone.begin(), alone.end()).size(), inputs.size() / 2);
}

INSTANTIATE_TEST_SUITE_P(Fuzz, FuzzHarness,
                         ::testing::Values("receive", "intel_hex", "srecord", "binary", "opf", "port_list",
                                           "log_config", "flash_driver", "project", "package", "records",
                                           "firmware"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace quilor::test
