#include "console/HtmlEditTabControl.h"

#include "scanner/records/ScanTexts.h"

namespace qnd {
namespace {

constexpr uint32_t kSourceCaptionString = 38;
constexpr uint32_t kPreviewCaptionString = 39;

}  // namespace

HtmlEditTabControl::HtmlEditTabControl(std::u16string initialHtml, ParentCommand parentCommand)
    : initialHtml_(std::move(initialHtml)), parentCommand_(std::move(parentCommand)) {}

void HtmlEditTabControl::CreateTabs() {
    editor_.SetText(initialHtml_);
    captions_ = {LoadResourceCString(kSourceCaptionString),
                 LoadResourceCString(kPreviewCaptionString)};
    preview_.View().Navigate(u"about:blank");
    RefreshPreview();
    sourceActive_ = true;
}

void HtmlEditTabControl::OnSelChange(Tab clicked) {
    if (clicked == Tab::Preview) {
        RefreshPreview();
    }
    sourceActive_ = clicked == Tab::Source;
    if (parentCommand_) {
        parentCommand_(kTabChangedCommand);
    }
}

void HtmlEditTabControl::InsertText(std::u16string_view text) {
    editor_.ReplaceSelection(text);
    RefreshPreview();
}

void HtmlEditTabControl::RefreshPreview() {
    preview_.LoadHtml(editor_.Text());
}

}  // namespace qnd
