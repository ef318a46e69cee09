/*
 * Builds full library paths, opens them through the dynamic loader and looks up names in them. The
 * path from LibraryPathInFolder goes to OpenLibraryAt, whose handle serves FindExport and finally
 * CloseLibrary. Path and open failures leave their reason in errno.
 */
#include "scanner/engine/LibraryFile.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>

#include "framework/util/NativePath.h"
#include "platform/TextConversion.h"

namespace qnd {
namespace {

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

}  // namespace

std::optional<std::u16string> LibraryPathInFolder(std::u16string_view folder,
                                                  std::u16string_view fileName) {
    if (folder.empty() || !IsSeparator(folder.front())) {
        errno = EINVAL;
        return std::nullopt;
    }
    std::u16string path(folder);
    if (!IsSeparator(path.back())) {
        path += u'\\';
    }
    path += fileName;
    // The terminator counts too: 259 characters fit, 260 are refused.
    if (path.size() + 1 > kLibraryPathBufferChars) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    return path;
}

std::optional<std::u16string> ExecutableFolder() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink cuts a long path silently, so a completely filled buffer is treated as a failure.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) {
        return std::nullopt;
    }
    std::u16string path = Utf8ToWide(std::string_view(buffer, static_cast<size_t>(length)));
    const size_t lastSeparator = path.find_last_of(u"\\/");
    if (lastSeparator == std::u16string::npos) {
        return std::nullopt;
    }
    path.resize(lastSeparator + 1);
    return path;
}

void* OpenLibraryAt(std::u16string_view fullPath) {
    const std::string native = ToNativePath(fullPath);
    if (native.empty() || native.front() != '/') {
        errno = EINVAL;
        return nullptr;
    }
    // The loader does not set errno for each failure; clearing it first keeps an older value from
    // passing as the reason, and ELIBBAD fills the gap.
    errno = 0;
    void* library = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr && errno == 0) {
        errno = ELIBBAD;
    }
    return library;
}

bool CloseLibrary(void* library) {
    return dlclose(library) == 0;
}

void* FindExport(void* library, const char* name) {
    return dlsym(library, name);
}

}  // namespace qnd
