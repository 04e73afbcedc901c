/*
 * Lets a widget answer assistive technology through callbacks instead of a subclass of its own.
 * ExposeAccessible hangs the parts on the widget as a child object; when Qt asks for an interface,
 * Factory finds them there and builds a LiveAccessible, which runs the callbacks at each query.
 * Announcements go the other way: first to the one process-wide listener, then to Qt if a client
 * is active.
 */
#include "accessible_parts.h"

#include <QAccessibleWidget>

namespace tovi {
namespace {

// Lives as a child of its widget, so the parts go when the widget goes.
class PartsHolder : public QObject {
public:
    PartsHolder(QWidget* widget, AccessibleParts parts) : QObject(widget), parts(std::move(parts)) {
        setObjectName(QStringLiteral("tovi_accessible_parts"));
    }
    AccessibleParts parts;
};

const AccessibleParts* PartsOf(QObject* object) {
    for (QObject* child : object->children())
        if (auto* holder = dynamic_cast<PartsHolder*>(child)) return &holder->parts;
    return nullptr;
}

class LiveAccessible : public QAccessibleWidget {
public:
    LiveAccessible(QWidget* widget, const AccessibleParts* parts)
        : QAccessibleWidget(widget, parts->role), parts_(parts) {}

    QString text(QAccessible::Text t) const override {
        // A callback left empty falls through to Qt's own answer for the widget.
        if (t == QAccessible::Name && parts_->name) return parts_->name();
        if (t == QAccessible::Description && parts_->description) return parts_->description();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (parts_->checked) {
            // Set together with the callback's value, so a client can tell an unchosen item from a
            // widget that has no checked state.
            s.checkable = true;
            s.checked = parts_->checked();
        }
        return s;
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (parts_->press) names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& action) override {
        if (action == pressAction() && parts_->press)
            parts_->press();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    // Points into the holder, which the widget owns, so it must not be used once the widget is
    // gone.
    const AccessibleParts* parts_;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Null means not ours: Qt then goes on to its other factories for the object.
    if (!widget) return nullptr;
    const AccessibleParts* parts = PartsOf(widget);
    return parts ? new LiveAccessible(widget, parts) : nullptr;
}

AnnouncementListener& Listener() {
    static AnnouncementListener listener;
    return listener;
}

void Announce(QWidget* widget, QAccessible::Event what) {
    if (Listener()) Listener()(widget, what);
    // Without a client the event would still look its interface up, on every move.
    if (!QAccessible::isActive()) return;
    QAccessibleEvent e(widget, what);
    QAccessible::updateAccessibility(&e);
}

}  // namespace

void ExposeAccessible(QWidget* widget, AccessibleParts parts) {
    // The static makes the first call install the factory and later ones skip it, however many
    // widgets are exposed.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
    new PartsHolder(widget, std::move(parts));
    // An interface made before the parts were there (a widget announces itself while it is
    // built) would keep answering without them.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    // Deleting it also drops it from Qt's cache, so the next query goes through Factory and finds
    // the parts.
    if (iface && !dynamic_cast<LiveAccessible*>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

void AnnounceName(QWidget* widget) {
    Announce(widget, QAccessible::NameChanged);
}

void AnnounceDescription(QWidget* widget) {
    Announce(widget, QAccessible::DescriptionChanged);
}

void SetAnnouncementListener(AnnouncementListener listener) {
    Listener() = std::move(listener);
}

void AnnounceChecked(QWidget* widget) {
    if (Listener()) Listener()(widget, QAccessible::StateChanged);
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    // In this event a set bit names a state that changed, not its new value, so it is true for
    // unchecking as well; the client reads the value from state().
    changed.checked = true;
    QAccessibleStateChangeEvent e(widget, changed);
    QAccessible::updateAccessibility(&e);
}

}  // namespace tovi
