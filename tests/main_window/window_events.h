// Window-level events the widget tests count or cause.
#pragma once

#include <QEvent>
#include <QObject>
#include <QTest>
#include <QWidget>

namespace tovi {

// Counts the events of one type an object receives while it is installed as a filter.
class EventCounter : public QObject {
public:
    explicit EventCounter(QEvent::Type type) : type_(type) {}
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        count += e->type() == type_;
        return false;
    }

private:
    QEvent::Type type_;
};

// Another window of the program's own takes the activation, then w gets it back (as when a
// dialog closes). False if either activation did not arrive.
inline bool ActivateAnotherWindowAndComeBack(QWidget* w) {
    QWidget other;
    other.show();
    other.activateWindow();
    if (!QTest::qWaitForWindowActive(&other)) return false;
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

}  // namespace tovi
