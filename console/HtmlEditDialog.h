// A resizable HTML editor: source and preview tabs, a toolbar whose buttons insert placeholders
// into the source, and buttons 1 (save) and 2 (cancel).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/HtmlEditTabControl.h"
#include "console/ModalDialog.h"

namespace qnd {

// Toolbar buttons have the command ids from here on, one per placeholder in order.
inline constexpr uint32_t kFirstPlaceholderCommand = 200;
inline constexpr uint32_t kLastPlaceholderCommand = 220;

struct PlaceholderEntry {
    // The button's caption.
    std::u16string description;
    // What the button inserts.
    std::u16string placeholder;
};

struct ToolbarButton {
    uint32_t command;
    std::u16string caption;
};

class HtmlEditDialog : public ModalDialog {
  public:
    explicit HtmlEditDialog(std::u16string html);

    // A command from a control: the tab change and the placeholder buttons.
    void OnCommand(uint32_t command);

    // The editor's whole text.
    std::u16string GetHtml() const;

    // Null before the dialog is initialised.
    HtmlEditTabControl* Tabs() { return tabs_.get(); }
    const std::vector<ToolbarButton>& Toolbar() const { return toolbar_; }
    // The placeholder toolbar can be used only while the Source tab is active.
    bool ToolbarAvailable() const { return toolbarAvailable_; }
    const std::u16string& SaveButtonCaption() const { return saveCaption_; }

  protected:
    // Builds the tabs on the text and one toolbar button per placeholder.
    void OnInitDialog() override;

    void AddPlaceholder(PlaceholderEntry entry) { placeholders_.push_back(std::move(entry)); }
    void SetSaveButtonCaption(std::u16string caption) { saveCaption_ = std::move(caption); }

  private:
    void OnTabChanged();
    void OnPlaceholderCommand(uint32_t command);

    std::u16string html_;
    std::unique_ptr<HtmlEditTabControl> tabs_;
    std::vector<PlaceholderEntry> placeholders_;
    std::vector<ToolbarButton> toolbar_;
    bool toolbarAvailable_ = false;
    std::u16string saveCaption_ = u"Save";
};

}  // namespace qnd
