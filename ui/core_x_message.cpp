// On a display of 8 bits per pixel Qt's windows stay one black rectangle: its raster backing
// store has no image format for such visuals. The X server still draws rectangles, arcs and text
// in its core fonts on any visual, so this message asks it to, on a connection of its own (Qt's
// event thread reads every event of Qt's connection). Built-in "fixed" is on every server.
#include "core_x_message.h"

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QPalette>
#include <QStringList>

#include <xcb/xcb.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace tovi {
namespace {

// Sizes in pixels, whatever the font. Layout, painting and the hit test in OnButton share them, so
// the button that is seen is also the one that can be clicked.
constexpr int Margin = 12;
constexpr int IconSize = 32;
constexpr int IconGap = 16;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 24;
constexpr int ButtonGap = 12;
// ImageText8 draws at most 255 bytes a request.
constexpr std::size_t TextChunk = 255;

// The fonts tried in turn: an ISO 8859-1 font by name, then the server's built-in alias.
constexpr const char* FontNames[] = {"-misc-fixed-medium-r-*--13-*-*-*-*-*-iso8859-1", "fixed"};

// X keysyms that close the message. KeyEnter is the one on the keypad.
constexpr xcb_keysym_t KeyReturn = 0xff0d, KeyEnter = 0xff8d, KeyEscape = 0xff1b, KeySpace = 0x20;

// XCB hands out replies, events and errors as malloc'd blocks that the caller must free. A null
// one is simply an empty pointer, which callers test for.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T>
Reply<T> Owned(T* reply) {
    return {reply, &std::free};
}

// The enumerators index both AtomNames and atom_, so a new one needs its name at the same place in
// AtomNames, before the count Atoms.
enum AtomName {
    NetWmName,
    Utf8String,
    WmProtocols,
    WmDeleteWindow,
    NetWmWindowType,
    NetWmWindowTypeDialog,
    NetWmPid,
    Atoms
};
constexpr const char* AtomNames[Atoms] = {"_NET_WM_NAME",        "UTF8_STRING",
                                          "WM_PROTOCOLS",        "WM_DELETE_WINDOW",
                                          "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG",
                                          "_NET_WM_PID"};

// The pixel values the message draws with.
enum Ink { Face, Text, Light, Dark, Shadow, Icon, Mark, Inks };

// One message window on a connection that it borrows. Open must have returned true before Run is
// called, and the object must be gone before the connection is closed, as its destructor still
// sends requests.
class Message {
public:
    Message(xcb_connection_t* c, const xcb_screen_t* screen) : c_(c), screen_(screen) {}
    // Ids stay 0 until they are created, so a message whose Open failed half way frees only what
    // it has. A window already destroyed is left alone, since its id no longer names anything. The
    // flush sends these requests, which otherwise wait in XCB's buffer.
    ~Message() {
        if (gc_) xcb_free_gc(c_, gc_);
        if (dots_) xcb_free_gc(c_, dots_);
        if (font_) xcb_close_font(c_, font_);
        if (window_ && !destroyed_) xcb_destroy_window(c_, window_);
        xcb_flush(c_);
    }

    // The order matters: the layout needs the font's metrics, and the window needs the size, the
    // pixels and the font. Only a missing font makes this fail, and then no window has been
    // created.
    bool Open(const QString& text, const QString& title, MessageKind kind, int x, int y) {
        kind_ = kind;
        if (!OpenFont()) return false;
        lines_ = text.split(u'\n');
        LayOut();
        AllocatePixels();
        CreateWindow(title, x, y);
        ReadKeyboard();
        return true;
    }

    // Blocks until the user closes the message, the window is destroyed or the connection breaks,
    // when xcb_wait_for_event returns null.
    void Run() {
        bool focused = false;
        while (auto event = Owned(xcb_wait_for_event(c_))) {
            // The top bit marks an event sent by another client. A window manager's close request
            // comes that way, as 33 + 128 = 161, and would match no case without the mask.
            switch (event->response_type & 0x7f) {
                case XCB_EXPOSE:
                    // The count says how many expose events still follow, so a burst of them leads
                    // to one full paint, at the last.
                    if (reinterpret_cast<xcb_expose_event_t*>(event.get())->count != 0) break;
                    Paint();
                    // Without a window manager nobody else gives a new window the keyboard.
                    if (!focused)
                        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, window_,
                                            XCB_CURRENT_TIME);
                    // Asked once, so that a later expose does not pull the keyboard back from
                    // another window. The first expose is early enough and not too early: X
                    // refuses the focus to a window that is not yet viewable.
                    focused = true;
                    break;
                case XCB_KEY_PRESS: {
                    const xcb_keysym_t key =
                        KeySym(reinterpret_cast<xcb_key_press_event_t*>(event.get())->detail);
                    if (key == KeyReturn || key == KeyEnter || key == KeyEscape || key == KeySpace)
                        return;
                    break;
                }
                // A press only arms the button; the release decides. X keeps sending the pointer's
                // events here while the mouse button is down, so a release outside the window
                // arrives too and cancels.
                case XCB_BUTTON_PRESS: {
                    const auto* b = reinterpret_cast<xcb_button_press_event_t*>(event.get());
                    if (b->detail == 1 && OnButton(b->event_x, b->event_y)) {
                        pressed_ = true;
                        PaintButton();
                    }
                    break;
                }
                case XCB_BUTTON_RELEASE: {
                    const auto* b = reinterpret_cast<xcb_button_release_event_t*>(event.get());
                    if (b->detail != 1 || !pressed_) break;
                    if (OnButton(b->event_x, b->event_y)) return;
                    pressed_ = false;
                    PaintButton();
                    break;
                }
                // WM_PROTOCOLS lists WM_DELETE_WINDOW for this window, so the window manager asks
                // here for it to be closed instead of cutting the connection.
                case XCB_CLIENT_MESSAGE: {
                    const auto* m = reinterpret_cast<xcb_client_message_event_t*>(event.get());
                    if (m->type == atom_[WmProtocols] && m->data.data32[0] == atom_[WmDeleteWindow])
                        return;
                    break;
                }
                case XCB_DESTROY_NOTIFY:
                    // Tells the destructor not to destroy the window a second time.
                    destroyed_ = true;
                    return;
                default:
                    break;
            }
            // Waiting for an event does not send what is buffered, so without this the painting
            // could stay unsent while the loop blocks. The returns above leave the flush to the
            // destructor.
            xcb_flush(c_);
        }
    }

private:
    // Opening a font has no reply, so the checked request waits for the server's verdict: an error
    // moves on to the next name. font_ is set only for a font that did open, so the destructor
    // closes it even when its metrics cannot be read.
    bool OpenFont() {
        for (const char* name : FontNames) {
            const xcb_font_t font = xcb_generate_id(c_);
            const auto cookie =
                xcb_open_font_checked(c_, font, std::char_traits<char>::length(name), name);
            if (auto error = Owned(xcb_request_check(c_, cookie))) continue;
            font_ = font;
            fontInfo_ = Owned(xcb_query_font_reply(c_, xcb_query_font(c_, font_), nullptr));
            if (!fontInfo_) return false;
            ascent_ = fontInfo_->font_ascent;
            lineHeight_ = fontInfo_->font_ascent + fontInfo_->font_descent;
            return true;
        }
        return false;
    }

    // From the font's own metrics: a fixed font may list none, and every glyph is as wide.
    int TextWidth(const char* s, qsizetype n) const {
        const xcb_charinfo_t* glyphs = xcb_query_font_char_infos(fontInfo_.get());
        const int count = xcb_query_font_char_infos_length(fontInfo_.get());
        const int first = fontInfo_->min_char_or_byte2;
        int width = 0;
        for (qsizetype i = 0; i < n; ++i) {
            // The glyph list starts at the font's first character: with first = 32, 'A' (65) is
            // entry 33. The unsigned cast matters for Latin-1 letters, as 0xE9 must be 233 and not
            // -23. Characters outside the list count as the font's widest.
            const int at = static_cast<unsigned char>(s[i]) - first;
            width += at >= 0 && at < count ? glyphs[at].character_width
                                           : fontInfo_->max_bounds.character_width;
        }
        return width;
    }
    int TextWidth(const QByteArray& s) const { return TextWidth(s.constData(), s.size()); }

    // Two lines in a 13-pixel-high font, the widest 180 pixels: the text starts at 12 + 32 + 16 =
    // 60, the width is 60 + 180 + 12 = 252, the height 12 + max(26, 32) + 12 + 24 + 12 = 92, and
    // the button stands at (165, 56).
    void LayOut() {
        int textWidth = 0;
        // Measured in Latin-1, the same bytes that Paint writes.
        for (const QString& line : lines_)
            textWidth = std::max(textWidth, TextWidth(line.toLatin1()));
        okWidth_ = TextWidth("OK", 2);
        const int textHeight = static_cast<int>(lines_.size()) * lineHeight_;
        textX_ = Margin + IconSize + IconGap;
        // With empty text the button decides the width: 75 + 24 = 99 against 72.
        width_ = std::max(textX_ + textWidth + Margin, ButtonWidth + 2 * Margin);
        height_ = Margin + std::max(textHeight, IconSize) + ButtonGap + ButtonHeight + Margin;
        // X positions are signed 16-bit numbers. The limit comes before the button is placed, so
        // the button keeps to the corner of the size really used.
        width_ = std::min(width_, int(SHRT_MAX));
        height_ = std::min(height_, int(SHRT_MAX));
        buttonX_ = width_ - Margin - ButtonWidth;
        buttonY_ = height_ - Margin - ButtonHeight;
    }

    // The colours of Qt's own message, as near as the display's colour map comes.
    void AllocatePixels() {
        const QPalette palette = QApplication::palette();
        const bool error = kind_ == MessageKind::Error;
        // In the order of Ink, which indexes the result.
        const std::array<QColor, Inks> colours = {palette.color(QPalette::Window),
                                                  palette.color(QPalette::WindowText),
                                                  palette.color(QPalette::Light),
                                                  palette.color(QPalette::Dark),
                                                  palette.color(QPalette::Shadow),
                                                  error ? QColor(208, 32, 32) : QColor(32, 64, 192),
                                                  QColor(Qt::white)};
        // All the requests go out before the first reply is awaited, so the seven colours cost
        // about one round trip.
        std::array<xcb_alloc_color_cookie_t, Inks> cookies{};
        // X takes 16 bits a channel; times 257 maps 0..255 onto the whole range, 255 to 65535 and
        // 208 to 53456.
        for (std::size_t i = 0; i < colours.size(); ++i)
            cookies[i] = xcb_alloc_color(c_, screen_->default_colormap,
                                         static_cast<std::uint16_t>(colours[i].red() * 257),
                                         static_cast<std::uint16_t>(colours[i].green() * 257),
                                         static_cast<std::uint16_t>(colours[i].blue() * 257));
        // In the fallback, lightness is the mean of the largest and smallest channel: 120 for the
        // red disc and 112 for the blue, so both turn black and the white mark still shows.
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const auto reply = Owned(xcb_alloc_color_reply(c_, cookies[i], nullptr));
            // A full colour map still has black and white.
            ink_[i] = reply ? reply->pixel
                            : (colours[i].lightness() >= 128 ? screen_->white_pixel
                                                             : screen_->black_pixel);
        }
    }

    // Batched like the colours. The 0 lets the server create a name it does not know yet; a failed
    // request leaves XCB_ATOM_NONE.
    void InternAtoms() {
        std::array<xcb_intern_atom_cookie_t, Atoms> cookies{};
        for (std::size_t i = 0; i < Atoms; ++i)
            cookies[i] =
                xcb_intern_atom(c_, 0, std::char_traits<char>::length(AtomNames[i]), AtomNames[i]);
        for (std::size_t i = 0; i < Atoms; ++i) {
            const auto reply = Owned(xcb_intern_atom_reply(c_, cookies[i], nullptr));
            atom_[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        }
    }

    void CreateWindow(const QString& title, int x, int y) {
        // A negative coordinate asks for centring on that axis: 252 pixels on a screen of 1024
        // start at 386.
        if (x < 0) x = (screen_->width_in_pixels - width_) / 2;
        if (y < 0) y = (screen_->height_in_pixels - height_) / 2;
        window_ = xcb_generate_id(c_);
        // The values must stand in the order of their mask bits, background pixel before event
        // mask. The server fills uncovered areas with that background by itself. Client messages
        // need no bit in the mask.
        const std::uint32_t values[] = {
            ink_[Face], XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS |
                            XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                            XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        // The root's depth and visual go with the default colour map, where the inks were
        // allocated.
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen_->root,
                          static_cast<std::int16_t>(std::clamp(x, SHRT_MIN, SHRT_MAX)),
                          static_cast<std::int16_t>(std::clamp(y, SHRT_MIN, SHRT_MAX)),
                          static_cast<std::uint16_t>(width_), static_cast<std::uint16_t>(height_),
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);

        // Must come before the property table below, which copies the atoms.
        InternAtoms();
        // The title is set twice: Latin-1 for the old WM_NAME, UTF-8 for window managers that read
        // _NET_WM_NAME.
        const QByteArray latin1 = title.toLatin1(), utf8 = title.toUtf8();
        // Two strings, instance and class, each with its own ending null; sizeof counts both
        // nulls, 10 bytes in all.
        static constexpr char wmClass[] = "tovi\0Tovi";
        // The process's windows are found by its pid, which names the machine it runs on.
        const std::uint32_t pid = static_cast<std::uint32_t>(getpid());
        char host[256];
        // A name cut short need not be terminated, so the last byte is set by hand below; a failed
        // call leaves an empty name.
        if (gethostname(host, sizeof host) != 0) host[0] = 0;
        host[sizeof host - 1] = 0;
        // The corner asked for is the frame's (north-west gravity, a position the user gave),
        // and the size is fixed.
        enum : std::uint32_t { USPosition = 1, PPosition = 4, PMinSize = 16, PMaxSize = 32 };
        enum : std::uint32_t { PWinGravity = 512 };
        const auto w = static_cast<std::uint32_t>(width_), h = static_cast<std::uint32_t>(height_);
        // Flags, then position and size, then the least and the greatest size. Those two are
        // equal, which is what fixes the size. The entries left at zero have no flag set, and the
        // last one holds the gravity.
        std::uint32_t sizeHints[18] = {USPosition | PPosition | PMinSize | PMaxSize | PWinGravity,
                                       static_cast<std::uint32_t>(x),
                                       static_cast<std::uint32_t>(y),
                                       w,
                                       h,
                                       w,
                                       h,
                                       w,
                                       h};
        sizeHints[17] = XCB_GRAVITY_NORTH_WEST;
        // It takes the keyboard when the window manager offers it.
        const std::uint32_t wmHints[9] = {1, 1};
        // The format is the bits per item and count is in items, not bytes: the size hints are 18
        // items of 32 bits.
        const struct {
            xcb_atom_t property, type;
            std::uint8_t format;
            std::size_t count;
            const void* data;
        } properties[] = {
            {XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, std::size_t(latin1.size()), latin1.data()},
            {atom_[NetWmName], atom_[Utf8String], 8, std::size_t(utf8.size()), utf8.data()},
            {XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof wmClass, wmClass},
            {atom_[WmProtocols], XCB_ATOM_ATOM, 32, 1, &atom_[WmDeleteWindow]},
            {atom_[NetWmWindowType], XCB_ATOM_ATOM, 32, 1, &atom_[NetWmWindowTypeDialog]},
            {atom_[NetWmPid], XCB_ATOM_CARDINAL, 32, 1, &pid},
            {XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8, std::char_traits<char>::length(host),
             host},
            {XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, sizeHints},
            {XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, wmHints},
        };
        // Set before the window is mapped, because window managers read them at that moment.
        for (const auto& p : properties)
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, p.property, p.type, p.format,
                                static_cast<std::uint32_t>(p.count), p.data);

        gc_ = xcb_generate_id(c_);
        // Again in mask order. The background matters for the text: xcb_image_text_8 fills the
        // cell behind each character with it.
        const std::uint32_t gcValues[] = {ink_[Text], ink_[Face], font_};
        xcb_create_gc(c_, gc_, window_, XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_FONT,
                      gcValues);
        // The button's focus, dotted a pixel on, a pixel off.
        dots_ = xcb_generate_id(c_);
        // A context of its own, so that neither the ink changes nor the line width set in gc_
        // touch the dots.
        const std::uint32_t dotValues[] = {ink_[Text], XCB_LINE_STYLE_ON_OFF_DASH, 1};
        xcb_create_gc(c_, dots_, window_, XCB_GC_FOREGROUND | XCB_GC_LINE_STYLE | XCB_GC_DASH_LIST,
                      dotValues);
        xcb_map_window(c_, window_);
        xcb_flush(c_);
    }

    void ReadKeyboard() {
        // Fetches the whole keyboard at once: keycodes 8 to 255 make a count of 248. Without a
        // reply KeySym returns 0 and the mouse still closes the message.
        const xcb_setup_t* setup = xcb_get_setup(c_);
        minKeycode_ = setup->min_keycode;
        keyboard_ = Owned(xcb_get_keyboard_mapping_reply(
            c_,
            xcb_get_keyboard_mapping(
                c_, setup->min_keycode,
                static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1)),
            nullptr));
    }

    xcb_keysym_t KeySym(xcb_keycode_t code) const {
        if (!keyboard_ || code < minKeycode_) return 0;
        // Takes the first, unshifted keysym of the key, so Shift and Caps Lock make no difference.
        // With 7 keysyms a key and codes from 8, keycode 36 starts at 28 * 7 = 196.
        const int at = (code - minKeycode_) * keyboard_->keysyms_per_keycode;
        return at < xcb_get_keyboard_mapping_keysyms_length(keyboard_.get())
                   ? xcb_get_keyboard_mapping_keysyms(keyboard_.get())[at]
                   : 0;
    }

    bool OnButton(int x, int y) const {
        // The right and bottom limits are excluded, as in a filled rectangle: a button at x = 165
        // covers 165 to 239.
        return x >= buttonX_ && x < buttonX_ + ButtonWidth && y >= buttonY_ &&
               y < buttonY_ + ButtonHeight;
    }

    // The drawing steps are called from several places: one call each rather than a copy each.
    [[gnu::noinline]] void Foreground(std::uint32_t pixel) {
        xcb_change_gc(c_, gc_, XCB_GC_FOREGROUND, &pixel);
    }

    // Leaves its ink in gc_, so whatever is drawn next must set its own.
    [[gnu::noinline]] void Fill(std::uint32_t pixel, int x, int y, int w, int h) {
        Foreground(pixel);
        const xcb_rectangle_t r = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                   static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h)};
        xcb_poly_fill_rectangle(c_, window_, gc_, 1, &r);
    }

    // The button's edges inset from its frame: the top and left in one ink, the bottom and
    // right in another.
    [[gnu::noinline]] void Bevel(Ink topLeft, Ink bottomRight, int inset) {
        // For a button at (165, 56) and inset 1 the corners are (166, 57) and (238, 78). Both
        // lines touch the bottom-left and top-right corners, and the second, drawn later, keeps
        // them.
        const auto x = static_cast<std::int16_t>(buttonX_ + inset),
                   y = static_cast<std::int16_t>(buttonY_ + inset),
                   r = static_cast<std::int16_t>(buttonX_ + ButtonWidth - 1 - inset),
                   b = static_cast<std::int16_t>(buttonY_ + ButtonHeight - 1 - inset);
        const xcb_point_t upper[] = {{x, b}, {x, y}, {r, y}}, lower[] = {{x, b}, {r, b}, {r, y}};
        Foreground(ink_[topLeft]);
        xcb_poly_line(c_, XCB_COORD_MODE_ORIGIN, window_, gc_, 3, upper);
        Foreground(ink_[bottomRight]);
        xcb_poly_line(c_, XCB_COORD_MODE_ORIGIN, window_, gc_, 3, lower);
    }

    void Write(int x, int baseline, const QByteArray& s) {
        // A line of 600 bytes goes out as 255, 255 and 90, each piece starting where the measured
        // width of the one before ends.
        for (qsizetype from = 0; from < s.size(); from += TextChunk) {
            const qsizetype n = std::min<qsizetype>(TextChunk, s.size() - from);
            xcb_image_text_8(c_, static_cast<std::uint8_t>(n), window_, gc_,
                             static_cast<std::int16_t>(x), static_cast<std::int16_t>(baseline),
                             s.constData() + from);
            x += TextWidth(s.constData() + from, n);
        }
    }

    void PaintIcon() {
        Foreground(ink_[Icon]);
        // X measures arcs in 64ths of a degree, so 360 * 64 is the full disc.
        const xcb_arc_t disc = {Margin, Margin, IconSize, IconSize, 0, 360 * 64};
        xcb_poly_fill_arc(c_, window_, gc_, 1, &disc);
        Foreground(ink_[Mark]);
        const int c = Margin + IconSize / 2;
        if (kind_ == MessageKind::Error) {
            // gc_ is shared with the button's edges, so the thick round line is set back to a thin
            // one after the cross. The centre is 12 + 16 = 28 and the strokes run from 21 to 35.
            const std::uint32_t wide[] = {4, XCB_CAP_STYLE_ROUND};
            xcb_change_gc(c_, gc_, XCB_GC_LINE_WIDTH | XCB_GC_CAP_STYLE, wide);
            const xcb_segment_t cross[] = {
                {static_cast<std::int16_t>(c - 7), static_cast<std::int16_t>(c - 7),
                 static_cast<std::int16_t>(c + 7), static_cast<std::int16_t>(c + 7)},
                {static_cast<std::int16_t>(c + 7), static_cast<std::int16_t>(c - 7),
                 static_cast<std::int16_t>(c - 7), static_cast<std::int16_t>(c + 7)}};
            xcb_poly_segment(c_, window_, gc_, 2, cross);
            const std::uint32_t thin[] = {0, XCB_CAP_STYLE_BUTT};
            xcb_change_gc(c_, gc_, XCB_GC_LINE_WIDTH | XCB_GC_CAP_STYLE, thin);
        } else {
            // The letter i: a dot over rows 19 to 22 and a stem over rows 25 to 36.
            Fill(ink_[Mark], c - 2, c - 9, 4, 4);
            Fill(ink_[Mark], c - 2, c - 3, 4, 12);
        }
    }

    // A classic push button: the default one, so framed in black, with the focus dotted inside.
    void PaintButton() {
        // Repaints the whole button from its face up, so a press or a release can call it without
        // Paint.
        const int x = buttonX_, y = buttonY_;
        Fill(ink_[Face], x, y, ButtonWidth, ButtonHeight);
        Foreground(ink_[Shadow]);
        // An outlined rectangle covers one pixel more than its width and height, hence the - 1.
        // The focus below, 66 wide, covers 67 and leaves 4 free on either side.
        const xcb_rectangle_t frame = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                       ButtonWidth - 1, ButtonHeight - 1};
        xcb_poly_rectangle(c_, window_, gc_, 1, &frame);
        // A pressed button moves its caption and focus one pixel right and down.
        const int shift = pressed_ ? 1 : 0;
        if (pressed_) {
            Bevel(Dark, Face, 1);
        } else {
            Bevel(Light, Shadow, 1);
            Bevel(Face, Dark, 2);
        }
        const xcb_rectangle_t focus = {static_cast<std::int16_t>(x + 4 + shift),
                                       static_cast<std::int16_t>(y + 4 + shift), ButtonWidth - 9,
                                       ButtonHeight - 9};
        xcb_poly_rectangle(c_, window_, dots_, 1, &focus);
        Foreground(ink_[Text]);
        // Centres the line's height and then goes up by the descent to the baseline: with height
        // 13 and ascent 11, (24 + 13) / 2 - 2 = 16, so the text takes rows 5 to 17 of 24.
        xcb_image_text_8(c_, 2, window_, gc_,
                         static_cast<std::int16_t>(x + (ButtonWidth - okWidth_) / 2 + shift),
                         static_cast<std::int16_t>(y + (ButtonHeight + lineHeight_) / 2 -
                                                   (lineHeight_ - ascent_) + shift),
                         "OK");
    }

    void Paint() {
        Fill(ink_[Face], 0, 0, width_, height_);
        PaintIcon();
        // The icon left the mark's ink in gc_.
        Foreground(ink_[Text]);
        // Baselines, not tops: with ascent 11 and height 13 the first line is written at 23 and
        // the second at 36.
        for (qsizetype i = 0; i < lines_.size(); ++i)
            Write(textX_, Margin + static_cast<int>(i) * lineHeight_ + ascent_,
                  lines_[i].toLatin1());
        PaintButton();
    }

    // Borrowed from ShowCoreXMessage, which closes it; screen_ points into the same connection's
    // setup data.
    xcb_connection_t* c_;
    const xcb_screen_t* screen_;
    MessageKind kind_ = MessageKind::Error;
    QStringList lines_;
    xcb_font_t font_ = 0;
    Reply<xcb_query_font_reply_t> fontInfo_{nullptr, &std::free};
    xcb_gcontext_t gc_ = 0, dots_ = 0;
    xcb_window_t window_ = 0;
    bool destroyed_ = false;
    bool pressed_ = false;
    int ascent_ = 0, lineHeight_ = 0, okWidth_ = 0;
    int width_ = 0, height_ = 0, textX_ = 0, buttonX_ = 0, buttonY_ = 0;
    // Pixel values in the screen's default colour map, indexed by Ink.
    std::array<std::uint32_t, Inks> ink_{};
    std::array<xcb_atom_t, Atoms> atom_{};
    xcb_keycode_t minKeycode_ = 0;
    Reply<xcb_get_keyboard_mapping_reply_t> keyboard_{nullptr, &std::free};
};

}  // namespace

// Blocks until the message is closed and then returns true. False means that nothing was shown: no
// connection, no such screen or no font.
bool ShowCoreXMessage(const QString& text, const QString& title, MessageKind kind, int x, int y) {
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    // xcb_connect reports failure through an error state rather than a null pointer, and even a
    // failed connection has to be disconnected.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_screen_t* screen = nullptr;
    // Counts down to the screen the display name asked for: with number 1, the first pass sees 1
    // and the second sees 0 and takes it.
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
        if (screenNumber-- == 0) screen = it.data;
    bool shown = false;
    if (screen) {
        // The inner scope ends the message, and sends its last requests, before the connection is
        // closed.
        Message message(c, screen);
        shown = message.Open(text, title, kind, x, y);
        if (shown) message.Run();
    }
    xcb_disconnect(c);
    return shown;
}

}  // namespace tovi
