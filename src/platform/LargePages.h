#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

namespace tarnwick {

// An allocator that asks the system for large pages for buffers of a few megabytes and more (a
// whole map's picture is 64 MB): touching such a buffer the first time then costs a few hundred
// page faults instead of tens of thousands. Smaller buffers come from the usual heap.
template <typename T>
struct TLargePageAllocator {
    using value_type = T;
    static constexpr std::size_t kLargePage = 2u << 20;

    TLargePageAllocator() = default;
    template <typename U>
    TLargePageAllocator(const TLargePageAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kLargePage)
            return std::allocator<T>().allocate(n);
        const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        void* memory = std::aligned_alloc(kLargePage, rounded);
        if (memory == nullptr)
            throw std::bad_alloc();
        madvise(memory, rounded, MADV_HUGEPAGE); // a hint: without it the buffer works as well
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, std::size_t n) noexcept {
        if (n * sizeof(T) < kLargePage)
            std::allocator<T>().deallocate(memory, n);
        else
            std::free(memory);
    }
    template <typename U>
    bool operator==(const TLargePageAllocator<U>&) const noexcept {
        return true;
    }
};

} // namespace tarnwick
