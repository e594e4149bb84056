// The console's Bench on huge pages.
#include "app/console_heap.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILOR_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUILOR_OWN_ALLOCATOR 1
#endif

namespace quilor {

#ifndef QUILOR_OWN_ALLOCATOR

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kReserve = size_t{8} << 20;  // room for the Bench on two huge pages at least
constexpr int kMmapThreshold = 128 * 1024;      // the allocator's usual rules
constexpr int kTrimThreshold = 128 * 1024;

// Huge pages are given on request (madvise) or always; "never" gives none.
bool HugePagesOnRequest() {
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    return std::getline(in, line) && line.find("[never]") == std::string::npos;
}

}  // namespace

BenchHeap::BenchHeap() {
    if (!HugePagesOnRequest()) return;
    // Large blocks from the heap rather than from a mapping of their own each, and the heap's top
    // kept, so that the Bench comes from the part prepared below.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(2 * kReserve));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * kReserve));
    auto* block = static_cast<char*>(std::malloc(kReserve));
    if (block == nullptr) return;
    const auto at = reinterpret_cast<uintptr_t>(block);
    char* first = block + ((kHugePage - at % kHugePage) % kHugePage);
    const size_t length = static_cast<size_t>(block + kReserve - first) / kHugePage * kHugePage;
    madvise(first, length, MADV_HUGEPAGE);
    // Keep the part in front of the first huge page allocated (it is never written) and give the
    // rest back to the heap's top, where the next allocations begin.
    const size_t headLength = static_cast<size_t>(first - block);
    if (headLength >= 64)
        head_ = std::realloc(block, headLength - 32);
    else
        std::free(block);
}

BenchHeap::~BenchHeap() {
    std::free(head_);
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
}

#else  // the sanitizers' allocator is their own

BenchHeap::BenchHeap() = default;
BenchHeap::~BenchHeap() = default;

#endif

}  // namespace quilor
