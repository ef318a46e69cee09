// A window that shows one parsed markup page. The markup handles the mouse first; while a
// button is held on it, new markup waits until the button is released, so the element under
// the mouse never goes away mid-click. Painting draws the page as an SVG picture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Window.h"
#include "platform/markup/MarkupContext.h"
#include "platform/markup/MarkupElement.h"

namespace qnd {

struct WindowSize {
    int width = 0;
    int height = 0;
};

class MarkupPanelWnd : public Window {
  public:
    MarkupPanelWnd() = default;

    // Creates the window on the calling thread, which owns it from then on, in the parent with
    // the client size: WM_CREATE, then WM_SIZE. False, with no window, when the creation handler
    // refuses.
    bool CreateWindow(WindowHandle parent, WindowSize size);
    bool IsCreated() const { return created_; }
    WindowHandle Parent() const { return parent_; }
    WindowSize ClientSize() const { return clientSize_; }

    // Parses the text; a text that does not parse leaves no element (only the background is
    // drawn) and its error in ParseError.
    virtual void SetMarkup(std::u16string_view text);
    const markup::Element* FindName(std::string_view name) const;
    const std::string& ParseError() const { return parseError_; }

    // The picture of the last paint, and whether something asked for a new one since.
    const std::string& Picture() const { return picture_; }
    bool IsInvalidated() const { return invalidated_; }
    void Invalidate() { invalidated_ = true; }

    intptr_t OnMessage(uint32_t message, uintptr_t first, intptr_t second) final;

  protected:
    // Every message that the markup does not take.
    virtual intptr_t WindowProcedure(uint32_t message, uintptr_t first, intptr_t second);
    virtual int OnCreate();
    virtual void OnSize(WindowSize size);
    virtual void OnPaint();

    virtual void AdjustPaintRect(markup::Rect&) {}
    // Where the picture's viewport starts in the content.
    virtual markup::Point PaintOrigin() const { return {}; }
    virtual void AdjustMouseMessage(uint32_t, uintptr_t&, intptr_t&) {}

    markup::Element* Element() { return element_.get(); }
    markup::MarkupContext& Context() { return context_; }

  private:
    void TakePendingElement();

    std::unique_ptr<markup::Element> element_;
    std::unique_ptr<markup::Element> pendingElement_;
    bool mouseDown_ = false;
    bool rendering_ = false;
    bool created_ = false;
    bool invalidated_ = false;
    WindowHandle parent_ = 0;
    WindowSize clientSize_;
    markup::MarkupContext context_;
    std::string parseError_;
    std::string picture_;
};

}  // namespace qnd
