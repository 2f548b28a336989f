// Painting: the window system's drawing calls, the menu bar, the scroll bars
// and the popup menu, drawn into canvases and handed to the SDL windows.
#include "platform/sdl/BitmapFont.h"
#include "platform/sdl/MenuLayout.h"
#include "platform/sdl/ScrollBarLayout.h"
#include "platform/sdl/SdlDisplay.h"

#include <SDL.h>

#include <algorithm>

namespace sdl {

namespace {

// A brush without a case of its own comes out light grey. None would too, which is why
// rectFilled() turns it away beforehand.
std::uint32_t colourOf(win32::Brush brush)
{
    switch (brush) {
    case win32::Brush::White:
        return colour::white;
    case win32::Brush::DarkGrey:
        return colour::darkGrey;
    case win32::Brush::Navy:
        return colour::highlight;
    case win32::Brush::Black:
        return colour::black;
    default:
        return colour::lightGrey;
    }
}

win32::Size cellOf(win32::StockFont font)
{
    return font == win32::StockFont::FixedPitch ? win32::fixedFontCell : win32::systemFontCell;
}

win32::Rect shifted(const win32::Rect& r, int dx, int dy)
{
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// A menu text at the top-left of its text cell, its mnemonic underlined.
void drawLabel(Canvas& canvas, win32::Point at, std::string_view text, std::uint32_t ink)
{
    const MenuLayout::Label label = MenuLayout::label(text);
    const win32::Size cell = win32::systemFontCell;
    canvas.text(at, label.text, cell, ink);
    if (label.underline >= 0) {
        // The mnemonic is counted in characters of the label's text, and a negative index means
        // there is none. With the text at 10, index 2, cells 8 wide and the glyph 1 pixel into its
        // cell, the line starts at 10 + 16 + 1 = 27.
        const int left = at.x + label.underline * cell.width + BitmapFont::offsetIn(cell).x;
        // The extra 1 leaves a clear row between the glyph and its underline.
        const int y = at.y + BitmapFont::offsetIn(cell).y + BitmapFont::glyphHeight + 1;
        canvas.fill({left, y, left + BitmapFont::glyphWidth, y + 1}, ink);
    }
}

// Drawn as eight columns, each two pixels high: their tops go down from 3 to 5, then up from 4 to
// 0. The mark fills 8 by 7 pixels from the given point.
void drawCheckMark(Canvas& canvas, win32::Point at, std::uint32_t ink)
{
    // A short stroke down to the right, then a long one up.
    for (int i = 0; i < 3; ++i)
        canvas.fill({at.x + i, at.y + 3 + i, at.x + i + 1, at.y + 5 + i}, ink);
    for (int i = 0; i < 5; ++i)
        canvas.fill({at.x + 3 + i, at.y + 4 - i, at.x + 4 + i, at.y + 6 - i}, ink);
}

// One bar along its length (across is its thickness); the thumb at the state's position.
void drawBar(Canvas& canvas, const win32::Rect& area, bool vertical, const win32::ScrollState& state)
{
    canvas.fill(area, colour::track);
    const int length = vertical ? area.height() : area.width();
    // Turns a stretch along the bar into a rectangle, so the rest need not know the direction. On
    // a vertical bar whose top is 100, box(10, 20) covers rows 110 to 129 at full thickness.
    const auto box = [&](int from, int size) {
        return vertical ? win32::Rect{area.left, area.top + from, area.right, area.top + from + size}
                        : win32::Rect{area.left + from, area.top, area.left + from + size, area.bottom};
    };
    const int button = ScrollBarLayout::button;
    for (const win32::Rect& arrow : {box(0, button), box(length - button, button)}) {
        canvas.fill(arrow, colour::lightGrey);
        canvas.frame(arrow, colour::darkGrey);
    }
    const ScrollBarLayout layout(length, state);
    // A negative start means there is no thumb to show; the track and the two arrows are already
    // drawn.
    if (layout.thumbStart() < 0)
        return;
    const win32::Rect thumb = box(layout.thumbStart(), ScrollBarLayout::thumb);
    canvas.fill(thumb, colour::lightGrey);
    canvas.frame(thumb, colour::darkGrey);
}

void blit(SDL_Window* window, const Canvas& canvas)
{
    // Asked for on each call, because SDL's window surface becomes invalid when the window is
    // resized. It belongs to the window and is not freed here.
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target)
        return;
    // Wraps the canvas's own pixels without copying them, four bytes each: a canvas 320 wide has
    // rows of 1280 bytes. SDL takes a non-const pointer, but the surface is only read from.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(canvas.pixels().data()), canvas.width(), canvas.height(), 32,
        canvas.width() * 4, SDL_PIXELFORMAT_RGB888);
    if (!source)
        return;
    SDL_BlitSurface(source, nullptr, target, nullptr);
    // Frees the wrapper alone; the pixels stay with the canvas.
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(window);
}

}  // namespace

// Makes the canvas on first use. The menu bar and scroll bars are drawn into it at once, since the
// window's own drawing does not supply them. Both drawing methods return without a canvas, so it
// must be assigned first. An empty content still gets one pixel each way.
Canvas& SdlDisplay::canvasOf(Mirror& mirror)
{
    if (!mirror.canvas) {
        mirror.canvas = std::make_unique<Canvas>(std::max(1, mirror.content.width()),
                                                 std::max(1, mirror.content.height()), colour::lightGrey);
        drawMenuBar(mirror);
        drawScrollBars(mirror);
    }
    return *mirror.canvas;
}

// A hidden window is passed over; its picture stays in the canvas until a later call finds the
// window shown.
void SdlDisplay::present(Mirror& mirror)
{
    if (mirror.canvas && (SDL_GetWindowFlags(mirror.window) & SDL_WINDOW_SHOWN))
        blit(mirror.window, *mirror.canvas);
}

void SdlDisplay::paintBegun(win32::WindowHandle)
{
    // Drawing goes straight into the canvas; the picture is handed over when the paint ends.
}

// Hands over in one go what rectFilled() and textDrawn() left in the canvas; neither of them
// presents anything itself.
void SdlDisplay::painted(win32::WindowHandle window)
{
    DrawTarget target;
    if (drawTarget(window, target))
        present(*target.mirror);
}

void SdlDisplay::rectFilled(win32::WindowHandle window, const win32::Rect& area, win32::Brush brush)
{
    DrawTarget target;
    if (brush == win32::Brush::None || !drawTarget(window, target))
        return;
    Canvas& canvas = canvasOf(*target.mirror);
    // Drawing arrives in the window's coordinates; the origin shifts it to the canvas, and the
    // clip confines it to the window's part. The canvas is shared with the menu bar and the scroll
    // bars, so the clip has to be lifted again or it would cut them off.
    canvas.setClip(target.clip);
    canvas.fill(shifted(area, target.origin.x, target.origin.y), colourOf(brush));
    canvas.clearClip();
}

void SdlDisplay::textDrawn(win32::WindowHandle window, win32::Point at, std::string_view text, win32::StockFont font,
                           win32::Brush ink)
{
    DrawTarget target;
    if (!drawTarget(window, target))
        return;
    Canvas& canvas = canvasOf(*target.mirror);
    canvas.setClip(target.clip);
    canvas.text({at.x + target.origin.x, at.y + target.origin.y}, text, cellOf(font), colourOf(ink));
    canvas.clearClip();
}

void SdlDisplay::menuChanged(win32::WindowHandle window, const win32::WindowView& view)
{
    // Mirrors are looked up on the display's thread only; a call from another thread ends below
    // without effect.
    Mirror* found = onDisplayThread() ? mirror(window) : nullptr;
    if (!found)
        return;
    if (popup_.owner == window)
        closePopup();  // its items may have died with the old menu
    found->bar.assign(view.menuBar.begin(), view.menuBar.end());
    // Taken over with the bar because a menu that comes or goes can move the client area, and
    // drawMenuBar() finds its rows from the client's top.
    found->client = view.client;
    if (found->bar.empty() && !found->canvas)
        return;
    // Called for its effect: it makes sure a canvas exists, without which drawMenuBar() would draw
    // nothing.
    canvasOf(*found);
    drawMenuBar(*found);
    present(*found);
}

void SdlDisplay::drawChildScrollBars(win32::WindowHandle window)
{
    const auto found = children_.find(window);
    DrawTarget target;
    if (found == children_.end() || !drawTarget(window, target))
        return;
    const ChildView& child = found->second;
    // The bars lie beside the client area, inside the parent's: clipped by the parent's client.
    DrawTarget parent;
    if (!drawTarget(child.parent, parent))
        return;
    Canvas& canvas = canvasOf(*target.mirror);
    canvas.setClip(parent.clip);
    // The child's client area in canvas coordinates. The vertical bar starts at its right edge and
    // the horizontal one at its bottom edge, each one bar's thickness deep.
    const win32::Rect client{target.origin.x, target.origin.y, target.origin.x + child.clientInOuter.width(),
                             target.origin.y + child.clientInOuter.height()};
    if (child.style & win32::style::vScroll)
        drawBar(canvas, {client.right, client.top, client.right + win32::scrollBarThickness, client.bottom}, true,
                child.scroll[1]);
    if (child.style & win32::style::hScroll)
        drawBar(canvas, {client.left, client.bottom, client.right, client.bottom + win32::scrollBarThickness}, false,
                child.scroll[0]);
    canvas.clearClip();
    present(*target.mirror);
}

void SdlDisplay::scrollBarDrawn(win32::WindowHandle window, win32::ScrollBar bar, const win32::ScrollState& state)
{
    if (onDisplayThread()) {
        if (const auto child = children_.find(window); child != children_.end()) {
            // Index 0 is the horizontal bar and 1 the vertical one, for children and mirrors
            // alike. The state is stored before drawing, because the drawing methods read it from
            // there.
            child->second.scroll[bar == win32::ScrollBar::Horizontal ? 0 : 1] = state;
            drawChildScrollBars(window);
            return;
        }
    }
    Mirror* found = onDisplayThread() ? mirror(window) : nullptr;
    if (!found)
        return;
    found->scroll[bar == win32::ScrollBar::Horizontal ? 0 : 1] = state;
    canvasOf(*found);
    drawScrollBars(*found);
    present(*found);
}

void SdlDisplay::drawMenuBar(Mirror& mirror)
{
    if (mirror.bar.empty() || !mirror.canvas)
        return;
    Canvas& canvas = *mirror.canvas;
    const int bottom = mirror.client.top - mirror.content.top;
    const int top = bottom - win32::menuBarHeight;
    canvas.fill({0, top, canvas.width(), bottom}, colour::lightGrey);
    const std::vector<win32::Rect> titles = MenuLayout::titles(mirror.bar);
    const int textTop = top + (win32::menuBarHeight - win32::systemFontCell.height) / 2;
    // Only the bar of the popup's owner shows an open title. The parameter hides the method of the
    // same name, hence this->.
    const bool open = popup_.window && this->mirror(popup_.owner) == &mirror;
    for (std::size_t i = 0; i < mirror.bar.size(); ++i) {
        const win32::MenuItem& item = mirror.bar[i];
        // Skipped, yet still counted: i must go on matching both the title rectangles and
        // popup_.title.
        if (item.flags & win32::menuFlag::separator)
            continue;
        const win32::Rect title = shifted(titles[i], 0, top);
        std::uint32_t ink = (item.flags & win32::menuFlag::grayed) ? colour::darkGrey : colour::black;
        if (open && popup_.title == static_cast<int>(i)) {
            canvas.fill(title, colour::highlight);
            ink = colour::white;
        }
        drawLabel(canvas, {title.left + MenuLayout::titlePadding, textTop}, item.text, ink);
    }
}

void SdlDisplay::drawScrollBars(Mirror& mirror)
{
    if (!mirror.canvas)
        return;
    Canvas& canvas = *mirror.canvas;
    const win32::Rect vertical = barArea(mirror, true);
    const win32::Rect horizontal = barArea(mirror, false);
    if (vertical.width() > 0)
        drawBar(canvas, vertical, true, mirror.scroll[1]);
    if (horizontal.width() > 0)
        drawBar(canvas, horizontal, false, mirror.scroll[0]);
    // The corner where the bars meet belongs to neither of them, so it is filled separately when
    // both are there.
    if (vertical.width() > 0 && horizontal.width() > 0)
        canvas.fill({vertical.left, horizontal.top, vertical.right, horizontal.bottom}, colour::lightGrey);
}

void SdlDisplay::drawPopup()
{
    if (!popup_.canvas)
        return;
    Canvas& canvas = *popup_.canvas;
    // The popup is drawn afresh each time, which also wipes the highlight from the entry the
    // pointer has left.
    canvas.fill({0, 0, canvas.width(), canvas.height()}, colour::lightGrey);
    canvas.frame({0, 0, canvas.width(), canvas.height()}, colour::darkGrey);
    const std::vector<win32::Rect> entries = MenuLayout::entries(popup_.items);
    for (std::size_t i = 0; i < popup_.items.size(); ++i) {
        const win32::MenuItem& item = popup_.items[i];
        const win32::Rect& entry = entries[i];
        if (item.flags & win32::menuFlag::separator) {
            const int middle = (entry.top + entry.bottom) / 2;
            canvas.fill({entry.left + 2, middle, entry.right - 2, middle + 1}, colour::darkGrey);
            continue;
        }
        const bool grayed = (item.flags & win32::menuFlag::grayed) != 0;
        std::uint32_t ink = grayed ? colour::darkGrey : colour::black;
        // A grayed entry keeps its plain look under the pointer, in line with clickOnPopup(),
        // which ignores it.
        if (popup_.hover == static_cast<int>(i) && !grayed) {
            canvas.fill(entry, colour::highlight);
            ink = colour::white;
        }
        const int textTop = entry.top + (MenuLayout::entryHeight - win32::systemFontCell.height) / 2;
        if (item.flags & win32::menuFlag::checked)
            drawCheckMark(canvas, {entry.left + 4, textTop + 2}, ink);
        drawLabel(canvas, {entry.left + MenuLayout::checkColumn, textTop}, item.text, ink);
        if (item.flags & win32::menuFlag::popup)
            canvas.text({entry.right - MenuLayout::rightMargin + 4, textTop}, ">", win32::systemFontCell, ink);
    }
}

// Unlike the mirrors' present() this needs no test for a hidden window: showPopup() creates the
// popup visible.
void SdlDisplay::present(Popup& popup)
{
    if (popup.window && popup.canvas)
        blit(popup.window, *popup.canvas);
}

}  // namespace sdl
