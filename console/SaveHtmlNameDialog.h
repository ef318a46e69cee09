// Asks for the file name of a new block page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/ModalDialog.h"

namespace qnd {

class SaveHtmlNameDialog : public ModalDialog {
  public:
    // The name field holds at most this many characters.
    static constexpr size_t kNameLimit = 128;

    explicit SaveHtmlNameDialog(std::u16string initialName) : name_(std::move(initialName)) {}

    // What typing into the name field leaves there; characters beyond the limit are not taken.
    // OK follows the field.
    void TypeName(std::u16string_view text);
    const std::u16string& GetName() const { return name_; }
    // OK is offered exactly while the field is not empty.
    bool OkEnabled() const { return okEnabled_; }

    void OnOK() override;

  protected:
    void OnInitDialog() override;

  private:
    // The name field's text.
    std::u16string name_;
    bool okEnabled_ = false;
};

}  // namespace qnd
