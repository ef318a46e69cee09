/*
 * Keeps a table from a folded type text and an id to bytes that stay where their owner put them.
 */
#include "framework/util/FileResource.h"

#include <map>
#include <string>
#include <utility>

#include "framework/util/TextCase.h"

namespace qnd {
namespace {

using ResourceKey = std::pair<std::u16string, uint32_t>;

// Built on first use, so registrations from static initializers work in whatever order those run.
std::map<ResourceKey, std::span<const unsigned char>>& Table() {
    static std::map<ResourceKey, std::span<const unsigned char>> table;
    return table;
}

ResourceKey KeyOf(std::u16string_view type, uint32_t id) {
    std::u16string folded(type);
    // Storing and finding both pass through here, so "html" and "HTML" give one key.
    MakeUpperW(folded);
    return {std::move(folded), id};
}

}  // namespace

bool RegisterFileResource(std::u16string_view type, uint32_t id,
                          std::span<const unsigned char> bytes) {
    // Registering the same key again replaces the earlier bytes.
    Table()[KeyOf(type, id)] = bytes;
    return true;
}

std::span<const unsigned char> FindFileResource(std::u16string_view type, uint32_t id) {
    const auto found = Table().find(KeyOf(type, id));
    return found == Table().end() ? std::span<const unsigned char>() : found->second;
}

}  // namespace qnd
