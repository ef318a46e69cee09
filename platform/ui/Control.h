// A child control of a dialog: an id, a text, enabled and visible states, and the dialog it
// tells about what the user did. Controls hold their own state; nothing is drawn.
#pragma once

#include <cstdint>
#include <string>

namespace qnd {

class Dialog;

class Control {
  public:
    // Labels and group boxes have no id of their own.
    static constexpr int kNoId = -1;

    Control(Dialog& owner, int id, std::u16string text);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    int Id() const { return id_; }
    Dialog& Owner() const { return owner_; }

    const std::u16string& Text() const { return text_; }
    void SetText(std::u16string text) { text_ = std::move(text); }

    bool IsEnabled() const { return enabled_; }
    void Enable(bool enabled) { enabled_ = enabled; }
    bool IsVisible() const { return visible_; }
    void Show(bool visible) { visible_ = visible; }

  protected:
    // Sends the dialog a command message from this control, synchronously.
    void Notify(uint16_t code) const;

  private:
    Dialog& owner_;
    int id_;
    std::u16string text_;
    bool enabled_ = true;
    bool visible_ = true;
};

// Static text and group frames.
class Label : public Control {
  public:
    Label(Dialog& owner, int id, std::u16string text) : Control(owner, id, std::move(text)) {}
};

}  // namespace qnd
