/*
 * The source editor holds the text, and the preview is reloaded from it after an insertion or when
 * its tab is chosen, not while the user types.
 */
#include "console/HtmlEditTabControl.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/UiMessages.h"
#include "platform/ui/WindowStyles.h"
#include "protocol/ScanTexts.h"

namespace qnd {
namespace {

constexpr uint32_t kSourceCaptionString = 38;
constexpr uint32_t kPreviewCaptionString = 39;
// The source editor is a child of the tabs with no id of its own.
constexpr int kEditorId = 0;
constexpr int kPreviewId = 99;

}  // namespace

HtmlEditTabControl::HtmlEditTabControl(Dialog& owner, int id, std::u16string initialHtml)
    : TabControl(owner, id), initialHtml_(std::move(initialHtml)), editor_(owner, kEditorId) {}

void HtmlEditTabControl::CreateTabs() {
    editor_.SetValue(initialHtml_);
    editor_.Select(0, 0);
    // The source tab must be added first, as OnSelChange compares the index with kSourceTab (0)
    // and kPreviewTab (1).
    AddTab(LoadResourceCString(kSourceCaptionString));
    preview_.View().Create({WS_CHILD | WS_VISIBLE, 0, kPreviewId, {0, 0, 10, 10}});
    AddTab(LoadResourceCString(kPreviewCaptionString));
    preview_.View().Navigate(u"about:blank");
    // Without a document in the view this load fails and changes nothing; a later refresh shows
    // the text.
    RefreshPreview();
    sourceActive_ = true;
}

void HtmlEditTabControl::OnSelChange(int index) {
    if (index == kPreviewTab) {
        RefreshPreview();
    }
    // Set before the dialog is told, so that its handler sees the new state.
    sourceActive_ = index == kSourceTab;
    Owner().OnMessage(kMessageCommand, CommandParameter(kTabChangedCommand, kButtonClicked), 0);
}

void HtmlEditTabControl::InsertText(std::u16string_view text) {
    editor_.ReplaceSelection(text);
    RefreshPreview();
}

void HtmlEditTabControl::RefreshPreview() {
    preview_.LoadHtml(editor_.Value());
}

}  // namespace qnd
