/*
 * Replaces the program's global operator new and delete so that each block carries a header with
 * its size and whether it counts. Constructing the class looks up the named library's executable
 * segment and stores its bounds; an allocation whose return address falls inside them then adds to
 * one running total. Freeing goes by the header alone, so a counted block is still subtracted
 * after the destructor has cleared the bounds. The bounds and the total belong to the whole
 * program, so two objects alive at once would disturb each other.
 */
#include "bench/ComponentAllocations.h"

#include <link.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace qnd::bench {
namespace {

// With both bounds zero no address is below the end, so nothing counts. Constant initialisation
// makes them usable by allocations that run before main.
std::atomic<uintptr_t> codeBegin{0};
std::atomic<uintptr_t> codeEnd{0};
std::atomic<int64_t> liveBytes{0};

// Keeps the block's size and whether it counts in front of it; the size keeps the alignment.
struct alignas(std::max_align_t) BlockHeader {
    size_t size;
    bool counted;
};

bool IsCountedCaller(const void* caller) {
    const auto address = reinterpret_cast<uintptr_t>(caller);
    return address >= codeBegin.load(std::memory_order_relaxed) &&
           address < codeEnd.load(std::memory_order_relaxed);
}

void* Allocate(size_t size, const void* caller) {
    // With a 16-byte header, a request for 100 bytes takes 116 from malloc, returns the address 16
    // bytes in, and counts as 100.
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (header == nullptr) {
        return nullptr;
    }
    header->size = size;
    header->counted = IsCountedCaller(caller);
    if (header->counted) {
        liveBytes.fetch_add(static_cast<int64_t>(size), std::memory_order_relaxed);
    }
    return header + 1;
}

void Free(void* block) {
    if (block == nullptr) {
        return;
    }
    // Only blocks from Allocate may come here, since the bytes in front of the block are read as
    // its header.
    BlockHeader* const header = static_cast<BlockHeader*>(block) - 1;
    if (header->counted) {
        liveBytes.fetch_sub(static_cast<int64_t>(header->size), std::memory_order_relaxed);
    }
    std::free(header);
}

void* AllocateOrThrow(size_t size, const void* caller) {
    void* const block = Allocate(size, caller);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

// The code range of the first loaded library whose path ends with the name.
bool CountCallsFrom(const std::string& libraryName) {
    const auto find = [](dl_phdr_info* info, size_t, void* data) -> int {
        const std::string& name = *static_cast<const std::string*>(data);
        const std::string path = info->dlpi_name == nullptr ? "" : info->dlpi_name;
        // The slash makes the whole file name match: "QndEng.so" fits "/opt/QndEng.so" but not
        // "/opt/MyQndEng.so".
        if (!path.ends_with("/" + name)) {
            return 0;
        }
        for (int i = 0; i < info->dlpi_phnum; ++i) {
            const ElfW(Phdr)& segment = info->dlpi_phdr[i];
            if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0) {
                const uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
                codeBegin = begin;
                codeEnd = begin + segment.p_memsz;
                // A nonzero result ends the iteration and becomes the result of dl_iterate_phdr; 0
                // goes on to the next library.
                return 1;
            }
        }
        return 0;
    };
    std::string name = libraryName;
    return dl_iterate_phdr(find, &name) != 0;
}

}  // namespace

ComponentAllocations::ComponentAllocations(const std::string& libraryName)
    : counting_(CountCallsFrom(libraryName)) {}

ComponentAllocations::~ComponentAllocations() {
    codeBegin = 0;
    codeEnd = 0;
}

int64_t ComponentAllocations::LiveBytes() const {
    // The total is not reset for a new object, so a caller takes the difference of two readings.
    return liveBytes.load();
}

}  // namespace qnd::bench

using qnd::bench::Allocate;
using qnd::bench::AllocateOrThrow;
using qnd::bench::Free;

// Visible, so that the loaded libraries' calls come here too.
#define QND_REPLACED __attribute__((visibility("default")))

QND_REPLACED void* operator new(size_t size) {
    // The return address has to be taken here, because inside AllocateOrThrow it would point into
    // this program. It names the immediate caller only: what another library allocates on the
    // component's behalf does not count.
    return AllocateOrThrow(size, __builtin_return_address(0));
}
QND_REPLACED void* operator new[](size_t size) {
    return AllocateOrThrow(size, __builtin_return_address(0));
}
QND_REPLACED void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, __builtin_return_address(0));
}
QND_REPLACED void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, __builtin_return_address(0));
}
QND_REPLACED void operator delete(void* block) noexcept {
    Free(block);
}
QND_REPLACED void operator delete[](void* block) noexcept {
    Free(block);
}
QND_REPLACED void operator delete(void* block, size_t) noexcept {
    // The size passed in is not needed, as the header has it.
    Free(block);
}
QND_REPLACED void operator delete[](void* block, size_t) noexcept {
    Free(block);
}
QND_REPLACED void operator delete(void* block, const std::nothrow_t&) noexcept {
    Free(block);
}
QND_REPLACED void operator delete[](void* block, const std::nothrow_t&) noexcept {
    Free(block);
}
