// Finding and opening the outside libraries. A library is only ever opened by its full path,
// never by a bare name the loader would search for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qnd {

// Paths must fit a buffer of this many characters, terminator included.
inline constexpr size_t kLibraryPathBufferChars = 260;

// The folder, one separator unless it ends in one, and the file name. Nothing, with errno set,
// when the folder is empty (EINVAL), not absolute (EINVAL) or the whole path would not fit
// kLibraryPathBufferChars (ENAMETOOLONG).
std::optional<std::u16string> LibraryPathInFolder(std::u16string_view folder,
                                                  std::u16string_view fileName);

// The folder of the process's executable, with its trailing separator; nothing when unknown.
std::optional<std::u16string> ExecutableFolder();

// Opens the library at a full path; null on failure (errno says why when the system did).
void* OpenLibraryAt(std::u16string_view fullPath);
bool CloseLibrary(void* library);
// The address of a named export, or null.
void* FindExport(void* library, const char* name);

}  // namespace qnd
