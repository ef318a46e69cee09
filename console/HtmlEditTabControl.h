// The block-page editor's two tabs: the HTML source and a preview of it.
#pragma once

#include <string>
#include <string_view>

#include "console/HtmlPreviewBrowser.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/TabControl.h"

namespace qnd {

// Sent to the tab control's dialog after a tab is clicked.
inline constexpr int kTabChangedCommand = 2025;

class HtmlEditTabControl : public TabControl {
  public:
    enum Tab { kSourceTab = 0, kPreviewTab = 1 };

    HtmlEditTabControl(Dialog& owner, int id, std::u16string initialHtml);

    // Gives the editor the initial text with the caret at its start and shows it in the
    // preview; the Source tab is active.
    void CreateTabs();

    // Inserts the text at the editor's caret, replacing a selection, and refreshes the preview.
    void InsertText(std::u16string_view text);
    void RefreshPreview();
    const std::u16string& GetText() const { return editor_.Value(); }

    bool SourceActive() const { return sourceActive_; }
    EditControl& Editor() { return editor_; }
    HtmlPreviewBrowser& Preview() { return preview_; }

  protected:
    // Before a click takes effect: the preview is refreshed when it is about to show, then the
    // dialog hears kTabChangedCommand.
    void OnSelChange(int index) override;

  private:
    std::u16string initialHtml_;
    EditControl editor_;
    HtmlPreviewBrowser preview_;
    bool sourceActive_ = false;
};

}  // namespace qnd
