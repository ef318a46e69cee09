// A modal property sheet of pages it does not own. Run modally it opens its first page and
// hands itself to the modal driver, which switches tabs and presses OK, Cancel or help as the
// user would. OK first asks the active page whether it may be left; a refusal keeps the sheet
// open on that page.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/PropertyPage.h"

namespace qnd {

class PropertySheet : public Dialog {
  public:
    explicit PropertySheet(std::u16string caption, Dialog* parent = nullptr, size_t firstPage = 0);

    void AddPage(PropertyPage& page);
    size_t PageCount() const { return pages_.size(); }
    PropertyPage& Page(size_t index) const { return *pages_.at(index); }
    std::vector<std::u16string> TabCaptions() const;

    void RemoveApplyButton() { hasApplyButton_ = false; }
    bool HasApplyButton() const { return hasApplyButton_; }

    // The open page's index; only meaningful once the sheet is created.
    size_t ActiveIndex() const { return active_; }
    PropertyPage& ActivePage() const { return Page(active_); }

    // The user's clicks. Selecting a tab fails when the open page refuses to be left.
    bool SelectPage(size_t index);
    // True when the sheet closed.
    bool PressOK();
    void PressCancel();
    // F1: the open page's help.
    bool PressHelp();

  protected:
    // Opens the first page.
    bool OnInitDialog() override;
    void OnOK() override { PressOK(); }
    void OnCancel() override { PressCancel(); }

  private:
    bool Open(size_t index);

    std::vector<PropertyPage*> pages_;
    size_t active_;
    bool hasApplyButton_ = true;
};

}  // namespace qnd
