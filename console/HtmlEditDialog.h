// A resizable HTML editor: source and preview tabs, a toolbar whose buttons insert placeholders
// into the source, and buttons 1 (save) and 2 (cancel).
#pragma once

#include <string>
#include <vector>

#include "console/HtmlEditTabControl.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Toolbar.h"

namespace qnd {

// Toolbar buttons have the command ids from here on, one per placeholder in order.
inline constexpr int kFirstPlaceholderCommand = 200;
inline constexpr int kLastPlaceholderCommand = 220;

inline constexpr int kHtmlEditTabsId = 9015;
inline constexpr int kPlaceholderToolbarId = 0xE800;

struct PlaceholderEntry {
    // The button's caption.
    std::u16string description;
    // What the button inserts.
    std::u16string placeholder;
};

class HtmlEditDialog : public Dialog {
  public:
    explicit HtmlEditDialog(std::u16string html, Dialog* parent = nullptr);

    // The editor's whole text.
    std::u16string GetHtml() const;

    // Only once the dialog is created.
    HtmlEditTabControl& Tabs() const { return Item<HtmlEditTabControl>(kHtmlEditTabsId); }
    // Available only while the Source tab is active.
    Toolbar& PlaceholderToolbar() const { return Item<Toolbar>(kPlaceholderToolbarId); }

  protected:
    void CreateControls() override;
    // Builds the tabs on the text and one toolbar button per placeholder.
    bool OnInitDialog() override;
    // The tab change and the placeholder commands; the rest goes to the dialog.
    void OnCommand(int id, uint16_t code) override;

    void AddPlaceholder(PlaceholderEntry entry) { placeholders_.push_back(std::move(entry)); }

  private:
    void OnTabChanged();
    void OnPlaceholderCommand(int command);

    std::u16string html_;
    std::vector<PlaceholderEntry> placeholders_;
};

}  // namespace qnd
