// Asks for the file name of a new block page.
#pragma once

#include <cstddef>
#include <string>

#include "platform/ui/Dialog.h"

namespace qnd {

inline constexpr int kHtmlNameEditId = 9015;

class SaveHtmlNameDialog : public Dialog {
  public:
    // The name field holds at most this many characters.
    static constexpr size_t kNameLimit = 128;

    explicit SaveHtmlNameDialog(std::u16string initialName);

    // The name as last taken from the field.
    const std::u16string& GetName() const { return name_; }

  protected:
    void CreateControls() override;
    // OK is offered exactly while the field is not empty.
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& exchange) override;
    void OnCommand(int id, uint16_t code) override;

  private:
    void OnNameChange();
    void EnableOk();

    std::u16string name_;
};

}  // namespace qnd
