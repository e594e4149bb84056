// Where the console's Bench is placed in memory. The Bench is about 2.9 MB of zeroed state (the
// two 1 MiB images, the channel buffers, the firmware file) that its construction writes once;
// written page by page, that is some 700 page faults, which on a virtual machine cost more than
// the conversion of a file itself. Placed on transparent huge pages (where the kernel offers them
// on request), it takes two.
#pragma once

namespace quilor {

/// Makes the allocations that follow (up to a few MiB: the Bench) come from a part of the heap
/// that asks the kernel for huge pages. Nothing when the kernel does not offer them on request, or
/// under the sanitizers (whose allocator is their own).
class BenchHeap {
public:
    BenchHeap();
    /// Back to the allocator's usual rules; the reserve in front of the huge pages is given back.
    ~BenchHeap();
    BenchHeap(const BenchHeap&) = delete;
    BenchHeap& operator=(const BenchHeap&) = delete;

private:
    void* head_ = nullptr;
};

}  // namespace quilor
