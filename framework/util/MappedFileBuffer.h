// A read-only view of a file's bytes, lent reference-counted to readers without copying.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/File.h"

namespace qnd {

class MappedFileBuffer {
  public:
    // Maps length bytes from offset (length 0: to the end of the file) through a file the caller
    // keeps open. Raises SystemError with the errno value on failure.
    MappedFileBuffer(const File& file, uint64_t length, uint64_t offset);
    // Opens the file itself, read-only, and owns it.
    MappedFileBuffer(const std::u16string& path, uint64_t length, uint64_t offset);
    MappedFileBuffer(const MappedFileBuffer&) = delete;
    MappedFileBuffer& operator=(const MappedFileBuffer&) = delete;
    virtual ~MappedFileBuffer();

    virtual const uint8_t* Data() const;
    virtual size_t Size() const;
    virtual bool IsShared() const;
    // The count after the change; reaching 0 does not delete the buffer, its owner does.
    virtual int32_t AddRef();
    virtual int32_t Release();

  private:
    void Map(int descriptor, uint64_t length, uint64_t offset);
    void Unmap();

    File ownFile_;
    void* mapping_ = nullptr;
    size_t mappingSize_ = 0;
    const uint8_t* view_ = nullptr;
    size_t size_ = 0;
    mutable int32_t references_ = 0;
};

}  // namespace qnd
