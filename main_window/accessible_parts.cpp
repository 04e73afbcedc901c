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
        if (t == QAccessible::Name && parts_->name) return parts_->name();
        if (t == QAccessible::Description && parts_->description) return parts_->description();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (parts_->checked) {
            s.checkable = true;
            s.checked = parts_->checked();
        }
        if (parts_->focused) {
            const QWidget* parent = widget()->parentWidget();
            s.invisible = !parent->isVisible();
            s.disabled = !parent->isEnabled();
            s.focusable = true;
            s.focused = parts_->focused();
        }
        return s;
    }
    // A hidden stand-in answers with its square on its parent; children are found by their
    // squares, the stand-ins' too.
    QRect rect() const override {
        if (!parts_->focused) return QAccessibleWidget::rect();
        const QWidget* parent = widget()->parentWidget();
        if (!parent->isVisible()) return {};
        return {parent->mapToGlobal(widget()->pos()), widget()->size()};
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0, n = childCount(); i < n; ++i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
        return nullptr;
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

// text is what a listener hears; a client asks the widget for it.
void Announce(QWidget* widget, QAccessible::Event what, const QString& text = {}) {
    if (Listener()) Listener()({widget, what, text});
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

bool Announcing() {
    return Listener() || QAccessible::isActive();
}

void AnnounceName(QWidget* widget) {
    Announce(widget, QAccessible::NameChanged);
}

void AnnounceDescription(QWidget* widget) {
    Announce(widget, QAccessible::DescriptionChanged);
}

void AnnounceFocus(QWidget* widget) {
    if (!Announcing()) return;
    const AccessibleParts* parts = PartsOf(widget);
    Announce(widget, QAccessible::Focus, parts && parts->name ? parts->name() : QString());
}

void SetAnnouncementListener(AnnouncementListener listener) {
    Listener() = std::move(listener);
}

void AnnounceChecked(QWidget* widget) {
    if (Listener()) Listener()({widget, QAccessible::StateChanged});
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent e(widget, changed);
    QAccessible::updateAccessibility(&e);
}

SpokenMessages::SpokenMessages(QWidget* parent) : bar_(new QWidget(parent)) {
    bar_->setGeometry(0, 0, 0, 0);
    ExposeAccessible(bar_, {.role = QAccessible::StatusBar});
    for (std::size_t k = 0; k < slots_.size(); ++k) {
        slots_[k] = new QWidget(bar_);
        ExposeAccessible(slots_[k], {.role = QAccessible::Notification,
                                     .name = [this, k] { return texts_[k]; }});
    }
}

// The widgets go first: their names are read from here.
SpokenMessages::~SpokenMessages() {
    delete bar_;
}

// The notification "appears" by the event alone: showing and hiding a widget would only add
// events for the client to sort out.
void SpokenMessages::Say(const QString& text) {
    texts_[next_] = text;
    Announce(slots_[next_], QAccessible::ObjectShow, text);
    next_ = (next_ + 1) % slots_.size();
}

}  // namespace tovi
