/*
 * Works on paths purely as text and never looks at the file system. Both slash kinds are
 * recognised through one shared separator set; the two public normalisers rewrite their argument
 * in place, and the other public functions leave theirs alone. The segment functions start from
 * the same stripping of leading separators, and the common-prefix loop is built on them. Volume
 * comparison goes from drive or UNC share to a root text and then compares the roots ignoring
 * case.
 */
#include "framework/util/PathText.h"

#include <algorithm>

#include "framework/util/SplitAnyOf.h"
#include "framework/util/TextReplace.h"
#include "platform/WideChar.h"

namespace qnd {

namespace {

constexpr std::u16string_view kSeparators = u"/\\";

bool IsSeparator(char16_t c) {
    return c == u'/' || c == u'\\';
}

// Collapses every run of the separator to one.
void CollapseRuns(std::u16string& path, char16_t separator) {
    // The predicate holds only when both neighbours are the separator, so other doubled characters
    // such as the "tt" of "attic" survive.
    const auto end = std::unique(path.begin(), path.end(), [separator](char16_t a, char16_t b) {
        return a == separator && b == separator;
    });
    path.erase(end, path.end());
}

}  // namespace

// Folder "C:/a" and name "/b//c" give "C:\a\b\c". Runs inside the folder are kept as they are;
// only the name has its runs collapsed. With an empty folder the name is not stripped, so
// "//server/x" still comes out as a UNC path.
std::u16string JoinPath(std::u16string_view folder, std::u16string_view name) {
    std::u16string joined(folder);
    std::replace(joined.begin(), joined.end(), u'/', u'\\');
    std::u16string file(name);
    if (!joined.empty()) {
        if (joined.back() != u'\\') {
            joined += u'\\';
        }
        file = StripLeadingAnyOf(file, kSeparators);
    }
    NormalizeBackslashes(file);
    return joined + file;
}

bool NormalizeBackslashes(std::u16string& path) {
    std::replace(path.begin(), path.end(), u'/', u'\\');
    // Has to be tested before the collapse, which leaves only one of the leading separators; the
    // second is then put back.
    const bool unc = path.starts_with(u"\\\\");
    CollapseRuns(path, u'\\');
    if (unc) {
        path.insert(path.begin(), u'\\');
    }
    return unc;
}

void NormalizeToSlashes(std::u16string& path) {
    std::replace(path.begin(), path.end(), u'\\', u'/');
    CollapseRuns(path, u'/');
}

// "a/b/" gives "a": the search for the separator starts at the last character that is not one.
// Only one separator of a run is cut, so "a//b" gives "a/". Both "a" and "/a" give an empty text.
std::u16string ParentPath(std::u16string_view path) {
    const size_t kept = path.find_last_not_of(kSeparators);
    const size_t separator =
        kept == path.npos ? path.find_last_of(kSeparators) : path.find_last_of(kSeparators, kept);
    return separator == path.npos ? std::u16string() : std::u16string(path.substr(0, separator));
}

std::u16string StripLeadingAnyOf(std::u16string_view text, std::u16string_view characters) {
    const size_t first = text.find_first_not_of(characters);
    return first == text.npos ? std::u16string() : std::u16string(text.substr(first));
}

std::u16string StripTrailingPathSeparators(std::u16string_view path) {
    const size_t last = path.find_last_not_of(kSeparators);
    return last == path.npos ? std::u16string() : std::u16string(path.substr(0, last + 1));
}

std::u16string FirstPathSegment(std::u16string_view path) {
    const std::u16string stripped = StripLeadingAnyOf(path, kSeparators);
    return stripped.substr(0, stripped.find_first_of(kSeparators));
}

// Cuts just one separator after the segment, so "a//b" gives "/b"; a following call strips what is
// left over. A single segment gives an empty text.
std::u16string DropFirstPathSegment(std::u16string_view path) {
    const std::u16string stripped = StripLeadingAnyOf(path, kSeparators);
    const size_t separator = stripped.find_first_of(kSeparators);
    return separator == stripped.npos ? std::u16string() : stripped.substr(separator + 1);
}

int CountPathSegments(std::u16string_view path) {
    const std::u16string stripped = StripLeadingAnyOf(path, kSeparators);
    int count = 1;
    for (size_t i = 0; i < stripped.size(); ++i) {
        // Counts only the first separator of a run, so "a//b" is 2.
        if (IsSeparator(stripped[i]) && (i == 0 || !IsSeparator(stripped[i - 1]))) {
            ++count;
        }
    }
    return count;
}

// Segments are compared with their case. "a/b/c" and "a/b/d" give "d". Each round shortens both
// texts, so the loop ends at the latest when one is used up. The second path loses its leading
// separators even when nothing is shared.
std::u16string StripCommonPathPrefix(std::u16string_view first, std::u16string_view second) {
    std::u16string a = StripLeadingAnyOf(first, kSeparators);
    std::u16string b = StripLeadingAnyOf(second, kSeparators);
    while (!a.empty() && !b.empty() && FirstPathSegment(a) == FirstPathSegment(b)) {
        a = DropFirstPathSegment(a);
        b = DropFirstPathSegment(b);
    }
    return b;
}

std::u16string StripPathCharacters(std::u16string_view text) {
    std::u16string copy(text);
    for (const char16_t* character : {u":", u"\\", u"/"}) {
        ReplaceAllW(copy, character, u"");
    }
    return copy;
}

bool IsUncPath(std::u16string_view path) {
    return path.size() > 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

std::u16string GetPathDrive(std::u16string_view path) {
    const bool drive = path.size() >= 2 && path[1] == u':' && ToLowerAscii(path[0]) >= u'a' &&
                       ToLowerAscii(path[0]) <= u'z';
    return drive ? std::u16string(path.substr(0, 2)) : std::u16string();
}

// The dot is part of the result, and a dot before the last separator does not count: "a.b/c" gives
// an empty text, while ".profile" gives itself.
std::u16string GetFileExtension(std::u16string_view path) {
    const size_t segment = path.find_last_of(kSeparators);
    const size_t dot = path.find_last_of(u'.');
    if (dot == path.npos || (segment != path.npos && dot < segment)) {
        return {};
    }
    return std::u16string(path.substr(dot));
}

// The closing separator is added in every case, so a UNC path with fewer than two pieces gets the
// same root as a path without a drive.
std::u16string GetPathRoot(std::u16string_view path) {
    std::u16string root;
    if (IsUncPath(path)) {
        const std::vector<std::u16string> pieces = SplitAnyOfW(path, kSeparators);
        if (pieces.size() >= 2) {
            root = u"\\\\" + pieces[0] + u"\\" + pieces[1];
        }
    } else {
        root = GetPathDrive(path);
    }
    return root + u"\\";
}

bool IsSameVolume(std::u16string_view first, std::u16string_view second) {
    return EqualsNoCase(GetPathRoot(first), GetPathRoot(second));
}

}  // namespace qnd
