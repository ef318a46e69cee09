// A window that shows one parsed markup page. The markup handles the mouse first; while a
// button is held on it, new markup waits until the button is released, so the element under
// the mouse never goes away mid-click. Painting draws the page as an SVG picture of the window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/markup/MarkupContext.h"
#include "platform/markup/MarkupElement.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowGeometry.h"
#include "platform/ui/WindowStyles.h"

namespace qnd {

// What a paint draws through: where the content's origin lands and the rectangle to paint.
struct PaintDC {
    markup::Point viewportOrigin;
    WindowRect paintRect;
    bool printing = false;
};

class MarkupPanelWnd : public Window {
  public:
    MarkupPanelWnd() = default;

    // Creates the window on the calling thread, which owns it from then on, in the parent with
    // the styles and the window size: WM_CREATE, then WM_SIZE. False, with no window, when the
    // creation handler refuses.
    bool CreateWindow(WindowHandle parent, WindowStyles styles, WindowSize size);
    bool IsCreated() const { return created_; }
    WindowHandle Parent() const { return parent_; }
    WindowSize ClientSize() const { return GetClientSize(Handle()); }

    // Parses the text; a text that does not parse leaves no element (only the background is
    // drawn) and its error in ParseError. While MouseDown the result waits as PendingElement.
    virtual void SetMarkup(std::u16string_view text);
    const markup::Element* FindName(std::string_view name) const;
    const std::string& ParseError() const { return parseError_; }

    bool MouseDown() const { return mouseDown_; }
    const markup::Element* PendingElement() const { return pendingElement_.get(); }
    bool Rendering() const { return rendering_; }

    // The picture of the last paint, and whether something asked for a new one since.
    const std::string& Picture() const { return picture_; }
    bool IsInvalidated() const { return invalidated_; }
    void Invalidate() { invalidated_ = true; }
    // Paints at once when something asked for a new picture.
    void UpdateWindow();

    intptr_t OnMessage(uint32_t message, uintptr_t first, intptr_t second) final;

  protected:
    // Every message: the markup first, then WindowProcedure; button-up, focus loss and the
    // mouse leaving end MouseDown.
    intptr_t OnMouseMessage(uint32_t message, uintptr_t first, intptr_t second);
    // Every message that the markup does not take.
    virtual intptr_t WindowProcedure(uint32_t message, uintptr_t first, intptr_t second);
    virtual int OnCreate();
    virtual void OnSize(WindowSize size);
    virtual void OnPaint();

    virtual void AdjustPaintRect(WindowRect&) {}
    virtual void PrepareDC(PaintDC&) {}
    virtual void AdjustMouseMessage(uint32_t, uintptr_t&, intptr_t&) {}

    markup::Element* Element() { return element_.get(); }
    markup::MarkupContext& Context() { return context_; }

  private:
    void TakePendingElement();
    bool CursorInWindow(intptr_t point) const;

    // Shared: a paint keeps the tree it draws even when a handler replaces the markup.
    std::shared_ptr<markup::Element> element_;
    std::shared_ptr<markup::Element> pendingElement_;
    bool mouseDown_ = false;
    bool rendering_ = false;
    bool created_ = false;
    bool invalidated_ = false;
    WindowHandle parent_ = 0;
    markup::MarkupContext context_;
    std::string parseError_;
    std::string picture_;
};

}  // namespace qnd
