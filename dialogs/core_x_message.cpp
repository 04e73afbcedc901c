// On a display of 8 bits per pixel Qt's windows stay one black rectangle: its raster backing
// store has no image format for such visuals. The X server still draws rectangles, arcs and text
// in its core fonts on any visual, so this message asks it to, on a connection of its own (Qt's
// event thread reads every event of Qt's connection). Built-in "fixed" is on every server.
#include "core_x_message.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

#include <xcb/xcb.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace tovi {
namespace {

// Layout distances in pixels, shared by LayOut, which sizes the window, and the painting code, so
// what is drawn stays within what was measured.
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

// The four keys that dismiss the message. They are compared with the unshifted symbol KeySym
// returns, so Shift or Caps Lock makes no difference.
constexpr xcb_keysym_t KeyReturn = 0xff0d, KeyEnter = 0xff8d, KeyEscape = 0xff1b, KeySpace = 0x20;

// xcb hands out replies, events and errors as malloc'ed blocks that the caller must free. A null
// pointer is fine here: the result then tests false and nothing is freed, which is how the callers
// below notice a request that failed.
template <class T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* reply) {
    return {reply, &std::free};
}

// The pixel values the message draws with.
enum Ink { Face, Text, Light, Dark, Shadow, Icon, Mark, Inks };

// One message window from creation to dismissal. Open measures the text, picks colours and maps
// the window, and Run then handles events until the user answers. Everything is drawn through a
// single graphics context, so a method that changes its line width or dash style puts it back, and
// each drawing step sets the foreground it needs. The connection and the screen are borrowed: the
// screen lies in the connection's setup data, so both must outlive this object.
class Message {
public:
    Message(xcb_connection_t* c, const xcb_screen_t* screen) : c_(c), screen_(screen) {}
    // Frees only what was made, since Open may stop before there is a window or a graphics
    // context. A window already reported destroyed is not destroyed a second time. The flush sends
    // these requests, which would otherwise wait in the output buffer.
    ~Message() {
        if (gc_) xcb_free_gc(c_, gc_);
        if (font_) xcb_close_font(c_, font_);
        if (window_ && !destroyed_) xcb_destroy_window(c_, window_);
        xcb_flush(c_);
    }

    // The steps depend on each other: LayOut needs the font and the lines, CreateWindow needs the
    // size, the pixels and the font. The font is the only step that makes this return false, and
    // it comes first, so on failure no window has appeared.
    bool Open(const QString& text, const QString& title, MessageKind kind, int x, int y) {
        kind_ = kind;
        if (!OpenFont()) return false;
        // Empty parts are kept, so a blank line in the text still takes up a line's height.
        // Characters outside Latin-1 become "?", because the core fonts are written to one byte
        // per character.
        for (const QString& line : text.split(u'\n'))
            lines_.push_back(line.toLatin1().toStdString());
        LayOut();
        AllocatePixels();
        CreateWindow(title, x, y);
        ReadKeyboard();
        return true;
    }

    // Blocks the calling thread until the message is dismissed, its window is destroyed or the
    // connection breaks; in the last case xcb_wait_for_event returns null and the loop ends.
    void Run() {
        bool focused = false;
        while (auto event = Owned(xcb_wait_for_event(c_))) {
            // The top bit marks events sent by another client, as a window manager's close request
            // is. Without the mask, a client message (33) would arrive as 161 and match no case.
            switch (event->response_type & 0x7f) {
                case XCB_EXPOSE:
                    // One exposure can come as several rectangles, with count telling how many are
                    // still to follow. Paint redraws the whole window, so waiting for the last one
                    // is enough.
                    if (reinterpret_cast<xcb_expose_event_t*>(event.get())->count != 0) break;
                    Paint();
                    // Without a window manager nobody else gives a new window the keyboard.
                    if (!focused)
                        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, window_,
                                            XCB_CURRENT_TIME);
                    // The focus is asked for once, at the first complete exposure. By then the
                    // window is viewable, which the server demands of a focus window; asking again
                    // at later exposures would take the keyboard back from another window.
                    focused = true;
                    break;
                case XCB_KEY_PRESS: {
                    const xcb_keysym_t key =
                        KeySym(reinterpret_cast<xcb_key_press_event_t*>(event.get())->detail);
                    if (key == KeyReturn || key == KeyEnter || key == KeyEscape || key == KeySpace)
                        return;
                    break;
                }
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
                    // As with any push button, only a press that began on the button counts.
                    // Releasing inside it closes the message, releasing outside cancels the press
                    // and draws the button raised again.
                    if (b->detail != 1 || !pressed_) break;
                    if (OnButton(b->event_x, b->event_y)) return;
                    pressed_ = false;
                    PaintButton();
                    break;
                }
                case XCB_CLIENT_MESSAGE: {
                    const auto* m = reinterpret_cast<xcb_client_message_event_t*>(event.get());
                    // The window manager's close button. It arrives as a message because
                    // CreateWindow announced WM_DELETE_WINDOW.
                    if (m->type == wmProtocols_ && m->data.data32[0] == wmDeleteWindow_) return;
                    break;
                }
                case XCB_DESTROY_NOTIFY:
                    // The window is gone already, so the destructor must leave it alone.
                    destroyed_ = true;
                    return;
                default:
                    break;
            }
            // Paint requests are only buffered, so they have to go out before the next wait or the
            // change would not be seen.
            xcb_flush(c_);
        }
    }

private:
    // Takes the first name in FontNames that the server can open. The checked request waits for
    // the server's verdict, so a missing font leads to the next name instead of an error event
    // later on.
    bool OpenFont() {
        for (const char* name : FontNames) {
            const xcb_font_t font = xcb_generate_id(c_);
            const auto cookie =
                xcb_open_font_checked(c_, font, std::char_traits<char>::length(name), name);
            if (auto error = Owned(xcb_request_check(c_, cookie))) continue;
            font_ = font;
            const auto info = Owned(xcb_query_font_reply(c_, xcb_query_font(c_, font_), nullptr));
            // font_ is already set here, so the destructor still closes the font.
            if (!info) return false;
            ascent_ = info->font_ascent;
            lineHeight_ = info->font_ascent + info->font_descent;
            return true;
        }
        return false;
    }

    // Asks the server for the width, at the cost of a round trip. The request takes two-byte
    // characters, so each byte goes in as the low half with a zero high half. A failed query
    // counts as width 0.
    int TextWidth(const std::string& s) {
        if (s.empty()) return 0;
        std::vector<xcb_char2b_t> wide;
        for (unsigned char ch : s) wide.push_back({0, ch});
        const auto extents = Owned(xcb_query_text_extents_reply(
            c_,
            xcb_query_text_extents(c_, font_, static_cast<std::uint32_t>(wide.size()), wide.data()),
            nullptr));
        return extents ? extents->overall_width : 0;
    }

    // Works out the window and button geometry. With two lines of 13 pixels the text (26) is lower
    // than the icon (32), so the height is 12 + 32 + 12 + 24 + 12 = 92. A text 200 wide starts at
    // 60 and gives a width of 272, which puts the button at (185, 56).
    void LayOut() {
        int textWidth = 0;
        for (const std::string& line : lines_) textWidth = std::max(textWidth, TextWidth(line));
        okWidth_ = TextWidth("OK");
        const int textHeight = static_cast<int>(lines_.size()) * lineHeight_;
        textX_ = Margin + IconSize + IconGap;
        // The second value keeps room for the button when the text is very short: with no text at
        // all the first would be 72, but the button and its margins need 99.
        width_ = std::max(textX_ + textWidth + Margin, ButtonWidth + 2 * Margin);
        height_ = Margin + std::max(textHeight, IconSize) + ButtonGap + ButtonHeight + Margin;
        // X coordinates are signed 16-bit. The button's corner is taken from the limited size, so
        // it stays inside the window and within that range.
        width_ = std::min(width_, int(SHRT_MAX));
        height_ = std::min(height_, int(SHRT_MAX));
        buttonX_ = width_ - Margin - ButtonWidth;
        buttonY_ = height_ - Margin - ButtonHeight;
    }

    // The colours of Qt's own message, as near as the display's colour map comes.
    void AllocatePixels() {
        const QPalette palette = QApplication::palette();
        const bool error = kind_ == MessageKind::Error;
        // The order must match enum Ink, because the index here is also the index into ink_.
        const std::array<QColor, Inks> colours = {palette.color(QPalette::Window),
                                                  palette.color(QPalette::WindowText),
                                                  palette.color(QPalette::Light),
                                                  palette.color(QPalette::Dark),
                                                  palette.color(QPalette::Shadow),
                                                  error ? QColor(208, 32, 32) : QColor(32, 64, 192),
                                                  QColor(Qt::white)};
        // All requests are sent before any reply is read, so the seven colours cost about one
        // round trip instead of seven. The factor 257 spreads 8 bits over X's 16: 255 becomes
        // 65535.
        std::array<xcb_alloc_color_cookie_t, Inks> cookies{};
        for (std::size_t i = 0; i < colours.size(); ++i)
            cookies[i] = xcb_alloc_color(c_, screen_->default_colormap,
                                         static_cast<std::uint16_t>(colours[i].red() * 257),
                                         static_cast<std::uint16_t>(colours[i].green() * 257),
                                         static_cast<std::uint16_t>(colours[i].blue() * 257));
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const auto reply = Owned(xcb_alloc_color_reply(c_, cookies[i], nullptr));
            // A full colour map still has black and white.
            ink_[i] = reply ? reply->pixel
                            : (colours[i].lightness() >= 128 ? screen_->white_pixel
                                                             : screen_->black_pixel);
        }
    }

    // The zero asks the server to create the atom if no client has used the name yet.
    // XCB_ATOM_NONE stands for a failed request.
    xcb_atom_t Atom(const char* name) {
        const auto reply = Owned(xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, std::char_traits<char>::length(name), name), nullptr));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // The count is in elements of the given format, not in bytes: one atom at format 32 counts as
    // 1, while text at format 8 counts its bytes.
    void Property(xcb_atom_t property, xcb_atom_t type, std::uint8_t format, std::size_t count,
                  const void* data) {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, property, type, format,
                            static_cast<std::uint32_t>(count), data);
    }

    // Creates the window, describes it to the window manager and maps it. Mapping comes last
    // because window managers read these properties when the window is mapped.
    void CreateWindow(const QString& title, int x, int y) {
        // A negative coordinate means centred, for each axis on its own: a window 272 wide on a
        // screen of 1024 goes to x = 376.
        if (x < 0) x = (screen_->width_in_pixels - width_) / 2;
        if (y < 0) y = (screen_->height_in_pixels - height_) / 2;
        window_ = xcb_generate_id(c_);
        // The server reads the values in the order of their mask bits, background before event
        // mask. Structure events are selected so that Run learns of the window's destruction.
        const std::uint32_t values[] = {
            ink_[Face], XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS |
                            XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                            XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen_->root,
                          static_cast<std::int16_t>(std::clamp(x, SHRT_MIN, SHRT_MAX)),
                          static_cast<std::int16_t>(std::clamp(y, SHRT_MIN, SHRT_MAX)),
                          static_cast<std::uint16_t>(width_), static_cast<std::uint16_t>(height_),
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);

        const QByteArray latin1 = title.toLatin1(), utf8 = title.toUtf8();
        Property(XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, latin1.size(), latin1.data());
        Property(Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 8, utf8.size(), utf8.data());
        static constexpr char wmClass[] = "tovi\0Tovi";
        // The property holds two strings, instance and class, each with its own terminator. sizeof
        // counts the embedded and the final zero, 10 bytes in all.
        Property(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof wmClass, wmClass);
        wmProtocols_ = Atom("WM_PROTOCOLS");
        wmDeleteWindow_ = Atom("WM_DELETE_WINDOW");
        Property(wmProtocols_, XCB_ATOM_ATOM, 32, 1, &wmDeleteWindow_);
        const xcb_atom_t dialog = Atom("_NET_WM_WINDOW_TYPE_DIALOG");
        Property(Atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dialog);
        // The process's windows are found by its pid, which names the machine it runs on.
        const std::uint32_t pid = static_cast<std::uint32_t>(getpid());
        Property(Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
        // One byte is held back from gethostname, so the zeroed buffer stays terminated even if
        // the name is cut off. If the call fails, the property is left out.
        char host[256] = {};
        if (gethostname(host, sizeof host - 1) == 0)
            Property(XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8,
                     std::char_traits<char>::length(host), host);

        // The corner asked for is the frame's (north-west gravity, a position the user gave),
        // and the size is fixed.
        enum : std::uint32_t {
            USPosition = 1,
            PPosition = 4,
            PMinSize = 16,
            PMaxSize = 32,
            PWinGravity = 512
        };
        const std::uint32_t w = static_cast<std::uint32_t>(width_),
                            h = static_cast<std::uint32_t>(height_);
        // Minimum and maximum are both the window's own size, which is what tells the window
        // manager that it cannot be resized.
        const std::uint32_t sizeHints[18] = {
            USPosition | PPosition | PMinSize | PMaxSize | PWinGravity,
            static_cast<std::uint32_t>(x),
            static_cast<std::uint32_t>(y),
            w,
            h,
            w,
            h,
            w,
            h,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            XCB_GRAVITY_NORTH_WEST};
        Property(XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, sizeHints);
        // It takes the keyboard when the window manager offers it.
        const std::uint32_t wmHints[9] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
        Property(XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, wmHints);

        // The background is the face colour because ImageText8 paints the cell behind each
        // character too. Values again follow the order of the mask bits.
        gc_ = xcb_generate_id(c_);
        const std::uint32_t gcValues[] = {ink_[Text], ink_[Face], font_};
        xcb_create_gc(c_, gc_, window_, XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_FONT,
                      gcValues);
        xcb_map_window(c_, window_);
        xcb_flush(c_);
    }

    // Fetches the whole keyboard table once, so a key press needs no further request. If it fails
    // the table stays empty, KeySym returns 0 for every key, and the mouse and the window
    // manager's close still work.
    void ReadKeyboard() {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        minKeycode_ = setup->min_keycode;
        const auto reply = Owned(xcb_get_keyboard_mapping_reply(
            c_,
            xcb_get_keyboard_mapping(
                c_, setup->min_keycode,
                static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1)),
            nullptr));
        if (!reply) return;
        perKeycode_ = reply->keysyms_per_keycode;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
        keysyms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply.get()));
    }

    // The table holds perKeycode_ symbols for each keycode, the unshifted one first. With a lowest
    // keycode of 8 and 7 symbols each, keycode 36 is at (36 - 8) * 7 = 196. A code below the
    // minimum makes the index wrap around, so the range is checked before the table is read.
    xcb_keysym_t KeySym(xcb_keycode_t code) const {
        const std::size_t at = static_cast<std::size_t>(code - minKeycode_) * perKeycode_;
        return code >= minKeycode_ && at < keysyms_.size() ? keysyms_[at] : 0;
    }

    bool OnButton(int x, int y) const {
        return x >= buttonX_ && x < buttonX_ + ButtonWidth && y >= buttonY_ &&
               y < buttonY_ + ButtonHeight;
    }

    void Foreground(std::uint32_t pixel) { xcb_change_gc(c_, gc_, XCB_GC_FOREGROUND, &pixel); }

    // Leaves the foreground at this pixel, as Line does, so a caller that draws something else
    // afterwards sets its own colour first.
    void Fill(std::uint32_t pixel, int x, int y, int w, int h) {
        Foreground(pixel);
        const xcb_rectangle_t r = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                   static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h)};
        xcb_poly_fill_rectangle(c_, window_, gc_, 1, &r);
    }

    void Line(std::uint32_t pixel, int x1, int y1, int x2, int y2) {
        Foreground(pixel);
        const xcb_point_t p[] = {{static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1)},
                                 {static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2)}};
        xcb_poly_line(c_, XCB_COORD_MODE_ORIGIN, window_, gc_, 2, p);
    }

    // Longer text goes out in pieces, each starting where the one before ended: 300 bytes are
    // drawn as 255 and 45. The piece's length then also fits the request's one-byte count.
    void Write(int x, int baseline, const std::string& s) {
        for (std::size_t from = 0; from < s.size(); from += TextChunk) {
            const std::string piece = s.substr(from, TextChunk);
            xcb_image_text_8(c_, static_cast<std::uint8_t>(piece.size()), window_, gc_,
                             static_cast<std::int16_t>(x), static_cast<std::int16_t>(baseline),
                             piece.data());
            x += TextWidth(piece);
        }
    }

    void PaintIcon() {
        Foreground(ink_[Icon]);
        // Arc angles are in 64ths of a degree, so this is a full circle.
        const xcb_arc_t disc = {Margin, Margin, IconSize, IconSize, 0, 360 * 64};
        xcb_poly_fill_arc(c_, window_, gc_, 1, &disc);
        Foreground(ink_[Mark]);
        const int c = Margin + IconSize / 2;
        // The mark is centred on the disc at 28, 28: a cross reaching 7 pixels each way for an
        // error, otherwise an "i" made of a square dot and a stem.
        if (kind_ == MessageKind::Error) {
            const std::uint32_t wide[] = {4, XCB_CAP_STYLE_ROUND};
            xcb_change_gc(c_, gc_, XCB_GC_LINE_WIDTH | XCB_GC_CAP_STYLE, wide);
            const xcb_segment_t cross[] = {
                {static_cast<std::int16_t>(c - 7), static_cast<std::int16_t>(c - 7),
                 static_cast<std::int16_t>(c + 7), static_cast<std::int16_t>(c + 7)},
                {static_cast<std::int16_t>(c + 7), static_cast<std::int16_t>(c - 7),
                 static_cast<std::int16_t>(c - 7), static_cast<std::int16_t>(c + 7)}};
            xcb_poly_segment(c_, window_, gc_, 2, cross);
            // Back to thin lines, or the button's frame and edges would be drawn 4 pixels wide.
            const std::uint32_t thin[] = {0, XCB_CAP_STYLE_BUTT};
            xcb_change_gc(c_, gc_, XCB_GC_LINE_WIDTH | XCB_GC_CAP_STYLE, thin);
        } else {
            Fill(ink_[Mark], c - 2, c - 9, 4, 4);
            Fill(ink_[Mark], c - 2, c - 3, 4, 12);
        }
    }

    // A classic push button: the default one, so framed in black, with the focus dotted inside.
    void PaintButton() {
        // r and b are the last column and row inside the button, not the first ones beyond it.
        const int x = buttonX_, y = buttonY_, r = x + ButtonWidth - 1, b = y + ButtonHeight - 1;
        // Clearing the face first lets Run call this alone when the button goes down or up, with
        // nothing left of the earlier state.
        Fill(ink_[Face], x, y, ButtonWidth, ButtonHeight);
        Foreground(ink_[Shadow]);
        // An outlined rectangle covers one pixel more than its width and height, hence the - 1 to
        // stay within the button.
        const xcb_rectangle_t frame = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                       ButtonWidth - 1, ButtonHeight - 1};
        xcb_poly_rectangle(c_, window_, gc_, 1, &frame);
        // Pressed, the label and the focus frame move one pixel right and down, so the button
        // seems to sink.
        const int shift = pressed_ ? 1 : 0;
        if (pressed_) {
            Line(ink_[Dark], x + 1, y + 1, r - 1, y + 1);
            Line(ink_[Dark], x + 1, y + 1, x + 1, b - 1);
        } else {
            Line(ink_[Light], x + 1, y + 1, r - 2, y + 1);
            Line(ink_[Light], x + 1, y + 1, x + 1, b - 2);
            Line(ink_[Shadow], r - 1, y + 1, r - 1, b - 1);
            Line(ink_[Shadow], x + 1, b - 1, r - 1, b - 1);
            Line(ink_[Dark], r - 2, y + 2, r - 2, b - 2);
            Line(ink_[Dark], x + 2, b - 2, r - 2, b - 2);
        }
        const std::uint32_t dotted[] = {XCB_LINE_STYLE_ON_OFF_DASH};
        xcb_change_gc(c_, gc_, XCB_GC_LINE_STYLE, dotted);
        // One pixel on, one off. The offset of 0 starts the pattern the same way at every repaint.
        const std::uint8_t dash = 1;
        xcb_set_dashes(c_, gc_, 0, 1, &dash);
        Foreground(ink_[Text]);
        const xcb_rectangle_t focus = {static_cast<std::int16_t>(x + 4 + shift),
                                       static_cast<std::int16_t>(y + 4 + shift), ButtonWidth - 9,
                                       ButtonHeight - 9};
        xcb_poly_rectangle(c_, window_, gc_, 1, &focus);
        const std::uint32_t solid[] = {XCB_LINE_STYLE_SOLID};
        xcb_change_gc(c_, gc_, XCB_GC_LINE_STYLE, solid);
        // Centres the label by its line box, then goes up from the bottom by the descent to reach
        // the baseline. With a line height of 13 and an ascent of 11 that is 18 - 2 = 16 below the
        // button's top, leaving 5 pixels above the text and 6 below.
        Write(x + (ButtonWidth - okWidth_) / 2 + shift,
              y + (ButtonHeight + lineHeight_) / 2 - (lineHeight_ - ascent_) + shift, "OK");
    }

    void Paint() {
        Fill(ink_[Face], 0, 0, width_, height_);
        PaintIcon();
        // PaintIcon leaves the mark's colour in the graphics context, so the text colour has to be
        // set after it.
        Foreground(ink_[Text]);
        for (std::size_t i = 0; i < lines_.size(); ++i)
            Write(textX_, Margin + static_cast<int>(i) * lineHeight_ + ascent_, lines_[i]);
        PaintButton();
    }

    xcb_connection_t* c_;
    const xcb_screen_t* screen_;
    MessageKind kind_ = MessageKind::Error;
    std::vector<std::string> lines_;
    // Zero means not created yet; the destructor relies on it for these three.
    xcb_font_t font_ = 0;
    xcb_gcontext_t gc_ = 0;
    xcb_window_t window_ = 0;
    bool destroyed_ = false;
    bool pressed_ = false;
    int ascent_ = 0, lineHeight_ = 0, okWidth_ = 0;
    int width_ = 0, height_ = 0, textX_ = 0, buttonX_ = 0, buttonY_ = 0;
    // Pixel values in the screen's default colour map, indexed by Ink and filled by AllocatePixels
    // before anything uses them.
    std::array<std::uint32_t, Inks> ink_{};
    xcb_atom_t wmProtocols_ = XCB_ATOM_NONE, wmDeleteWindow_ = XCB_ATOM_NONE;
    xcb_keycode_t minKeycode_ = 0;
    std::uint8_t perKeycode_ = 0;
    std::vector<xcb_keysym_t> keysyms_;
};

}  // namespace

// Shows the message and returns once it is dismissed. False means it never appeared: no
// connection, no matching screen or no usable font. A negative x or y centres the window on that
// axis.
bool ShowCoreXMessage(const QString& text, const QString& title, MessageKind kind, int x, int y) {
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even when it fails, and that object has to be released as
    // well.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_screen_t* screen = nullptr;
    // Counts down to the screen that the display name selects. For screen 1 the first pass takes
    // the number from 1 to 0 and the second one matches; after that it is negative and matches no
    // more.
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
        if (screenNumber-- == 0) screen = it.data;
    bool shown = false;
    if (screen) {
        // The block ends the message's life before the disconnect below, because its destructor
        // still sends requests on this connection.
        Message message(c, screen);
        shown = message.Open(text, title, kind, x, y);
        if (shown) message.Run();
    }
    xcb_disconnect(c);
    return shown;
}

}  // namespace tovi
