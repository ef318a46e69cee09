/*
 * Passes help requests to numbered entries of the host's table, casting each entry to the
 * signature declared here, so the signatures and the entry numbers have to match the host's.
 */
#include "console/Help.h"

#include "framework/host/CallingConvention.h"

namespace qnd::Help {
namespace {

using RegisterHelpFileEntry = void(QND_HOSTCALL*)(const char16_t*, const char16_t*, uint32_t,
                                                  uint32_t);
using ShowTopicEntry = uint32_t(QND_HOSTCALL*)(const char16_t*, const char16_t*);

// What the host's help registration is always given with a file.
constexpr uint32_t kHelpFileKind = 700;
constexpr uint32_t kHelpFileLanguage = 1033;

}  // namespace

void RegisterHelpFile(const char16_t* path, const char16_t* helpSet) {
    Table().ForwardVoid<RegisterHelpFileEntry>(0, path, helpSet, kHelpFileKind, kHelpFileLanguage);
}

uint32_t ShowTopic(const char16_t* helpSet, const char16_t* topic) {
    // Entry 2; the zero is the result given while that entry is missing.
    return Table().Forward<ShowTopicEntry>(2, uint32_t{0}, helpSet, topic);
}

}  // namespace qnd::Help
