/*
 * Turns each edit, creation or deletion of a block page into one modal editor run or question,
 * followed by a call to the store. Stored bytes are first converted to wide text, then take the
 * same path as text already converted. The editor calls back into the save functions here, and
 * their result decides whether it closes. Nothing is kept between calls: the store, editor and
 * page list belong to the caller.
 */
#include "console/BlockPageEditing.h"

#include <cstdint>

#include "console/NewBlockPageName.h"
#include "console/ResourceMessageBox.h"
#include "platform/TextConversion.h"
#include "platform/ui/UiMessages.h"
#include "protocol/BlockPageName.h"

namespace qnd {
namespace {

constexpr uint32_t kDeleteQuestionString = 35;
constexpr uint32_t kDeleteDetailString = 36;
constexpr uint32_t kDeleteCaptionString = 37;
constexpr uint32_t kWarningString = 80;
constexpr uint32_t kNotSavedString = 100;
constexpr uint32_t kNotDeletedString = 101;
constexpr uint32_t kNotUtf8String = 102;
constexpr uint32_t kNotUtf8QuestionString = 103;

// Every byte sequence that is not UTF-8 comes back from the round trip changed.
bool IsUtf8(std::string_view bytes) {
    return WideToUtf8(Utf8ToWide(bytes)) == bytes;
}

// The user hears of it: the editor stays open with the text, or the page stays listed.
bool ToldUnlessDone(bool done, uint32_t failureString) {
    // Passing the result through lets a save callback both show the message and keep the editor
    // open in one expression.
    if (!done) {
        ShowResourceMessageBox(failureString, 0, kWarningString,
                               kMessageBoxOk | kMessageBoxIconExclamation);
    }
    return done;
}

}  // namespace

bool EditBlockPage(BlockPageStore& store, BlockPageEditor& editor, const std::u16string& name,
                   const std::u16string& html) {
    if (!IsBlockPageName(name)) {
        return false;
    }
    // The callback holds references to this call's arguments, which works because the editor runs
    // modally and returns before they go. Its own name argument is ignored, being empty for an
    // existing page.
    return editor.EditPage(
        html, [&store, &name, &html](const std::u16string&, const std::u16string& text) {
            // Unchanged, the file stays byte for byte as it is, whatever its encoding.
            return text == html || ToldUnlessDone(store.SaveBlockPage(name, text), kNotSavedString);
        });
}

bool EditStoredBlockPage(BlockPageStore& store, BlockPageEditor& editor, const std::u16string& name,
                         std::string_view bytes) {
    if (IsUtf8(bytes)) {
        return EditBlockPage(store, editor, name, Utf8ToWide(bytes));
    }
    if (ShowResourceMessageBox(kNotUtf8String, kNotUtf8QuestionString, kWarningString,
                               kMessageBoxYesNo | kMessageBoxIconExclamation) == 0) {
        return false;
    }
    // The comparison for unchanged text is made on this converted text, so closing with Save and
    // no edits leaves the ANSI bytes on the server.
    return EditBlockPage(store, editor, name, AnsiToWide(bytes));
}

std::optional<std::u16string> CreateBlockPage(BlockPageStore& store, BlockPageEditor& editor,
                                              const BlockPageList& pages, Dialog* parent) {
    return editor.CreatePage(pages, kNewBlockPageHtml, parent,
                             [&store](const std::u16string& name, const std::u16string& text) {
                                 // The name is checked first: a refused one sends nothing to the
                                 // store, and the false result keeps the editor open for another.
                                 return AcceptNewBlockPageName(name) &&
                                        ToldUnlessDone(store.SaveBlockPage(name, text),
                                                       kNotSavedString);
                             });
}

bool DeleteBlockPage(BlockPageStore& store, const std::u16string& name) {
    if (!IsBlockPageName(name)) {
        return false;
    }
    if (ShowResourceMessageBox(kDeleteQuestionString, kDeleteDetailString, kDeleteCaptionString,
                               kMessageBoxYesNo | kMessageBoxIconInformation) == 0) {
        return false;
    }
    return ToldUnlessDone(store.DeleteBlockPage(name), kNotDeletedString);
}

}  // namespace qnd
