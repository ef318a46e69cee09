// What the settings pages do with block pages: edit one in the editor, create one, delete one,
// each saved or deleted on the server through the store, and the user told when the server
// did not do it. Window thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/BlockPageEditor.h"
#include "console/BlockPageStore.h"
#include "protocol/BlockPageList.h"

namespace qnd {

class Dialog;

// The text a new page starts with.
inline constexpr char16_t kNewBlockPageHtml[] =
    u"<HTML>\n<HEAD>\n</HEAD>\n<BODY style=\"border:none\">\n\tNew block page\n</BODY>\n</HTML>";

// Runs the editor on the page's text and saves what it ends with, unless that is the text it
// began with; false when the name is not a block-page name (nothing is run or sent) or the
// editor was cancelled before a save succeeded.
bool EditBlockPage(BlockPageStore& store, BlockPageEditor& editor, const std::u16string& name,
                   const std::u16string& html);

// The same for the bytes of the page's file. A file that is not UTF-8 is shown as text of the
// ANSI code page, once the user has agreed to have it stored as UTF-8 if it is changed; false,
// with nothing run, when the user declined.
bool EditStoredBlockPage(BlockPageStore& store, BlockPageEditor& editor, const std::u16string& name,
                         std::string_view bytes);

// Runs the editor for a new page and saves it; the name it was saved under, or nothing when the
// editor was cancelled before a name that is not refused was saved. The caller adds the name
// to its list.
std::optional<std::u16string> CreateBlockPage(BlockPageStore& store, BlockPageEditor& editor,
                                              const BlockPageList& pages, Dialog* parent = nullptr);

// Asks the user to confirm, then deletes the page; true once the engine's list no longer holds
// it. False when the name is not a block-page name or the user declined (nothing was sent), or
// when the engine did not delete it.
bool DeleteBlockPage(BlockPageStore& store, const std::u16string& name);

}  // namespace qnd
