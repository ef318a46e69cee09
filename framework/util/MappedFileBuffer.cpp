/*
 * Maps a range of a file read-only and exposes it as a pointer and a size. Both constructors end
 * in Map(), one with the caller's descriptor and one with a file the buffer opens and keeps in
 * ownFile_. The reference count is separate from the mapping: it only tells whether the view is
 * shared, while the destructor alone unmaps.
 */
#include "framework/util/MappedFileBuffer.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "framework/util/Interlocked.h"
#include "framework/util/NativePath.h"
#include "framework/util/SystemError.h"

namespace qnd {

MappedFileBuffer::MappedFileBuffer(const File& file, uint64_t length, uint64_t offset) {
    Map(file.Descriptor(), length, offset);
}

MappedFileBuffer::MappedFileBuffer(const std::u16string& path, uint64_t length, uint64_t offset)
    : ownFile_(File::Open(ToNativePath(path), {})) {
    if (!ownFile_.IsOpen()) {
        throw SystemError(static_cast<uint32_t>(ownFile_.LastError()));
    }
    Map(ownFile_.Descriptor(), length, offset);
}

MappedFileBuffer::~MappedFileBuffer() {
    Unmap();
}

// The view starts at the page below the offset, so any offset can be mapped.
void MappedFileBuffer::Map(int descriptor, uint64_t length, uint64_t offset) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        throw SystemError(static_cast<uint32_t>(errno));
    }
    const auto fileSize = static_cast<uint64_t>(status.st_size);
    // The offset is checked first so that fileSize - offset cannot wrap around. An empty range is
    // refused as well, since mmap does not accept a length of 0.
    if (offset > fileSize || (length == 0 && offset == fileSize) ||
        (length != 0 && length > fileSize - offset)) {
        throw SystemError(EINVAL);
    }
    size_ = static_cast<size_t>(length != 0 ? length : fileSize - offset);
    const uint64_t page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    // mmap needs a page-aligned offset. With 4096-byte pages, offset 5000 and length 100, start is
    // 4096, 1004 bytes are mapped and the view begins 904 bytes in.
    const uint64_t start = offset - offset % page;
    mappingSize_ = size_ + static_cast<size_t>(offset - start);
    void* mapping =
        ::mmap(nullptr, mappingSize_, PROT_READ, MAP_SHARED, descriptor, static_cast<off_t>(start));
    if (mapping == MAP_FAILED) {
        throw SystemError(static_cast<uint32_t>(errno));
    }
    // The members are set only after mmap succeeded. A constructor that throws never runs the
    // destructor, so Map() must not raise once a mapping exists.
    mapping_ = mapping;
    view_ = static_cast<const uint8_t*>(mapping) + (offset - start);
}

void MappedFileBuffer::Unmap() {
    // munmap gets the page-aligned start and the enlarged size, not view_ and size_.
    if (mapping_ != nullptr) {
        ::munmap(mapping_, mappingSize_);
        mapping_ = nullptr;
        view_ = nullptr;
    }
    ownFile_.Close();
}

const uint8_t* MappedFileBuffer::Data() const {
    return view_;
}
size_t MappedFileBuffer::Size() const {
    return size_;
}
bool MappedFileBuffer::IsShared() const {
    // The count starts at 0, so the buffer counts as shared from the second outstanding AddRef()
    // on. atomic_ref needs a non-const object, hence the mutable member.
    return std::atomic_ref<int32_t>(references_).load() > 1;
}
int32_t MappedFileBuffer::AddRef() {
    return AtomicIncrement(&references_);
}
int32_t MappedFileBuffer::Release() {
    return AtomicDecrement(&references_);
}

}  // namespace qnd
