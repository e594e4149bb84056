// Shared test doubles.
#include "core/fakes.h"

#include <random>

namespace quilor::test {

// Gives each fixture its own new folder, deleted on destruction, and a Bench using it as AppDir.
TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        dir_ = std::filesystem::temp_directory_path() / ("quilor-test-" + std::to_string(rd()));
        // False means the name is taken, so another is drawn.
        if (std::filesystem::create_directory(dir_)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

BenchFixture::BenchFixture() : bench(std::make_unique<Bench>(ports, op, clock, random)) {
    bench->AppDir = dir.path();
}

}  // namespace quilor::test
