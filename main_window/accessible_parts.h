// What assistive technology learns about the window's own widgets: a role, and a name and a
// description read afresh whenever a client asks, so they always hold the values on screen.
#pragma once

#include <QAccessible>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

namespace tovi {

struct AccessibleParts {
    QAccessible::Role role = QAccessible::Client;
    std::function<QString()> name = {};
    std::function<QString()> description = {};
    // Set for one of a group of which one is the chosen.
    std::function<bool()> checked = {};
    // Set for a widget a client may press.
    std::function<void()> press = {};
    // Set for a hidden stand-in for a part of its parent, such as a field of the board: it is
    // seen where its parent is, and it has the keyboard while this says so.
    std::function<bool()> focused = {};
};

// The widget answers clients with these parts from now on.
void ExposeAccessible(QWidget* widget, AccessibleParts parts);

// Tells listening clients that the name, the description or the checked state changed, so a
// screen reader may say it. Reading needs no such call; announcing is for what is worth saying.
void AnnounceName(QWidget* widget);
void AnnounceDescription(QWidget* widget);
void AnnounceChecked(QWidget* widget);
// The keyboard's place is now the widget: a screen reader reads it as it reads a widget taking
// the focus. Qt's bridge sends a focus with the object, which screen readers follow; a name
// change it sends without the new name, which some of them refuse to say.
void AnnounceFocus(QWidget* widget);

// Whether an announcement reaches anybody: a client, or a listener. A caller may skip building
// the text of a message nobody hears.
bool Announcing();

// Short messages for a screen reader to say, such as the count after a move: a status bar that
// shows nothing, with a few notifications; a screen reader says a status bar's notification by
// its text alone as it appears. Each message takes the next notification, so one said right
// after another keeps its own text until the client has read it.
class SpokenMessages {
public:
    explicit SpokenMessages(QWidget* parent);
    ~SpokenMessages();
    SpokenMessages(const SpokenMessages&) = delete;
    SpokenMessages& operator=(const SpokenMessages&) = delete;
    void Say(const QString& text);

private:
    QPointer<QWidget> bar_;
    std::array<QWidget*, 4> slots_{};
    std::array<QString, 4> texts_{};
    std::size_t next_ = 0;
};

// Hears every announcement, also where no client listens (a test, or a platform without one):
// the widget, the event, and for a focus or a message the text a client reads for it.
struct Announcement {
    QWidget* widget;
    QAccessible::Event what;
    QString text = {};
};
using AnnouncementListener = std::function<void(const Announcement& announcement)>;
void SetAnnouncementListener(AnnouncementListener listener);

}  // namespace tovi
