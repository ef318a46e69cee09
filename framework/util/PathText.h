// Paths as texts: joining, normalising separators and taking paths apart. "/" and "\\" both
// count as separators; joined and normalised paths use "\\".
#pragma once

#include <string>
#include <string_view>

namespace qnd {

// The folder with "\\" separators and one "\\" before the name. With a folder, leading
// separators of the name are dropped; without one the name keeps its leading root.
std::u16string JoinPath(std::u16string_view folder, std::u16string_view name);

// "/" becomes "\\" and runs of separators collapse to one, except the two that start a UNC
// path; returns whether it was one.
bool NormalizeBackslashes(std::u16string& path);
// "\\" becomes "/" and runs of "/" collapse to one.
void NormalizeToSlashes(std::u16string& path);

// The text before the last separator, separators at the end ignored; empty when there is none.
std::u16string ParentPath(std::u16string_view path);
std::u16string StripLeadingAnyOf(std::u16string_view text, std::u16string_view characters);
std::u16string StripTrailingPathSeparators(std::u16string_view path);

// These first strip leading separators.
std::u16string FirstPathSegment(std::u16string_view path);
std::u16string DropFirstPathSegment(std::u16string_view path);
// 1 plus the number of separator runs, a run at the end included: "a/b/" gives 3, "" gives 1.
int CountPathSegments(std::u16string_view path);

// The second path after the leading segments it shares with the first.
std::u16string StripCommonPathPrefix(std::u16string_view first, std::u16string_view second);

// A copy without ":", "\\" and "/".
std::u16string StripPathCharacters(std::u16string_view text);

// Longer than two characters and starting with two separators.
bool IsUncPath(std::u16string_view path);
// The drive letter and its colon, empty when the path has none.
std::u16string GetPathDrive(std::u16string_view path);
// From the last dot of the last segment on, empty when that segment has no dot.
std::u16string GetFileExtension(std::u16string_view path);
// "\\server\share\" of a UNC path, "C:\" of a drive path, "\" alone for a path with
// neither (so every path of this system shares the root "\").
std::u16string GetPathRoot(std::u16string_view path);
// Both roots equal ignoring case (a root is never empty).
bool IsSameVolume(std::u16string_view first, std::u16string_view second);

}  // namespace qnd
