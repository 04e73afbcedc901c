// What assistive technology learns about the window's own widgets: a role, and a name and a
// description read afresh whenever a client asks, so they always hold the values on screen.
#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

namespace tovi {

// A part of a widget without a widget of its own, such as a field of the board: a client finds
// it among the widget's children, reads it, and hears when the keyboard goes to it.
struct AccessibleItem {
    QAccessible::Role role = QAccessible::Client;
    std::function<QString()> name = {};
    // Where it stands, in the widget's coordinates.
    std::function<QRect()> rect = {};
    // True while it is the keyboard's place.
    std::function<bool()> focused = {};
    std::function<void()> press = {};
};

struct AccessibleParts {
    QAccessible::Role role = QAccessible::Client;
    std::function<QString()> name = {};
    std::function<QString()> description = {};
    // Set for one of a group of which one is the chosen.
    std::function<bool()> checked = {};
    // Set for a widget a client may press.
    std::function<void()> press = {};
    // After the widget's own child widgets.
    std::vector<AccessibleItem> items = {};
};

// The widget answers clients with these parts from now on.
void ExposeAccessible(QWidget* widget, AccessibleParts parts);

// Tells listening clients that the name, the description or the checked state changed, so a
// screen reader may say it. Reading needs no such call; announcing is for what is worth saying.
void AnnounceName(QWidget* widget);
void AnnounceDescription(QWidget* widget);
void AnnounceChecked(QWidget* widget);
// The keyboard's place is now the widget's item (or, for -1, the widget itself): a screen
// reader reads it as it reads a widget taking the focus.
void AnnounceFocus(QWidget* widget, int item = -1);

// Whether an announcement reaches anybody: a client, or a listener. A caller may skip building
// the text of a message nobody hears.
bool Announcing();

// Short messages for a screen reader to say, such as the count after a move. It is a status bar
// that shows nothing, with a few notifications: a screen reader says a status bar's
// notification by its text alone as it appears. Each message takes the next notification, so
// one said right after another keeps its own text until the client has read it.
class SpokenMessages : public QWidget {
public:
    explicit SpokenMessages(QWidget* parent);
    void Say(const QString& text);

private:
    std::array<QWidget*, 4> slots_{};
    std::array<QString, 4> texts_{};
    std::size_t next_ = 0;
};

// Hears every announcement, also where no client listens (a test, or a platform without one):
// the widget, the event, for a focus the item (-1 for the widget itself), and the text a client
// reads for it.
struct Announcement {
    QWidget* widget;
    QAccessible::Event what;
    int item = -1;
    QString text = {};
};
using AnnouncementListener = std::function<void(const Announcement& announcement)>;
void SetAnnouncementListener(AnnouncementListener listener);

}  // namespace tovi
