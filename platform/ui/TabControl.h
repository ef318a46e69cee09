// Tabs with captions and one selected tab. A click runs OnSelChange before the selection
// moves; the default tells the dialog (kSelectionChanged) after it moved.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace qnd {

class TabControl : public Control {
  public:
    TabControl(Dialog& owner, int id) : Control(owner, id, std::u16string()) {}

    // Returns the new tab's index; the first tab added is selected.
    int AddTab(std::u16string caption);
    int Count() const { return static_cast<int>(captions_.size()); }
    const std::vector<std::u16string>& Captions() const { return captions_; }
    int Selection() const { return selection_; }

    // The user's click on a tab; false when disabled or there is no such tab.
    bool Click(int index);

  protected:
    // Runs before a click takes effect.
    virtual void OnSelChange(int index);

  private:
    std::vector<std::u16string> captions_;
    int selection_ = -1;
};

}  // namespace qnd
