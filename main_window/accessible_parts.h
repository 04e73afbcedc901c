// What assistive technology learns about the window's own widgets: a role, and a name and a
// description read afresh whenever a client asks, so they always hold the values on screen.
#pragma once

#include <QAccessible>
#include <QString>
#include <QWidget>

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
};

// The widget answers clients with these parts from now on.
void ExposeAccessible(QWidget* widget, AccessibleParts parts);

// Tells listening clients that the name, the description or the checked state changed, so a
// screen reader may say it. Reading needs no such call; announcing is for what is worth saying.
void AnnounceName(QWidget* widget);
void AnnounceDescription(QWidget* widget);
void AnnounceChecked(QWidget* widget);

// Hears every announcement, also where no client listens (a test, or a platform without one).
using AnnouncementListener = std::function<void(QWidget* widget, QAccessible::Event what)>;
void SetAnnouncementListener(AnnouncementListener listener);

}  // namespace tovi
