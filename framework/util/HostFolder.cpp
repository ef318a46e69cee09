#include "framework/util/HostFolder.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <string>

#include "framework/util/StringFormat.h"
#include "platform/TextConversion.h"

namespace qnd {

namespace {

constexpr size_t kMaxPath = 260;

// The executable's path with backslashes, as the rest of the code builds paths.
std::u16string HostExecutablePath() {
    std::array<char, 4096> buffer{};
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink adds no terminator and cuts silently, so a completely filled buffer may hold a
    // shortened path and is refused.
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) {
        return {};
    }
    std::u16string path = Utf8ToWide(std::string_view(buffer.data(), length));
    std::replace(path.begin(), path.end(), u'/', u'\\');
    return path;
}

}  // namespace

bool MakeHostFolderPath(std::u16string_view name, char16_t* destination, size_t capacity) {
    if (destination == nullptr || capacity == 0) {
        return false;
    }
    destination[0] = u'\0';
    std::u16string path = HostExecutablePath();
    if (path.empty() || path.size() >= kMaxPath) {
        return false;
    }
    // Drops the last backslash too, since the format below puts one back: "\opt\app\host" becomes
    // "\opt\app".
    path.resize(path.rfind(u'\\') == path.npos ? 0 : path.rfind(u'\\'));
    std::u16string joined;
    FormatStringW(joined, u"%s\\%s", path.c_str(), std::u16string(name).c_str());
    // Equality fails as well, because the terminator needs a place.
    if (joined.size() >= capacity || joined.size() >= kMaxPath) {
        return false;
    }
    std::copy(joined.begin(), joined.end(), destination);
    destination[joined.size()] = u'\0';
    return true;
}

}  // namespace qnd
