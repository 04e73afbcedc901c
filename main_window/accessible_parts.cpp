#include "accessible_parts.h"

#include <QAccessibleWidget>
#include <QPointer>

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

// An item has no object of its own: the client reaches it through its widget's interface, which
// makes it, registers it and deletes it.
class ItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ItemAccessible(QWidget* widget, const AccessibleItem* item) : widget_(widget), item_(item) {}

    bool isValid() const override { return !widget_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return widget_ ? widget_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return widget_ ? QAccessible::queryAccessibleInterface(widget_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && item_->name ? item_->name() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!widget_ || !item_->rect) return {};
        const QRect r = item_->rect();
        return {widget_->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override { return item_->role; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!widget_) return s;
        s.invisible = !widget_->isVisible();
        s.disabled = !widget_->isEnabled();
        s.focusable = widget_->focusPolicy() != Qt::NoFocus;
        s.focused = item_->focused && item_->focused();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface && item_->press
                   ? static_cast<QAccessibleActionInterface*>(this)
                   : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction() && widget_ && widget_->isEnabled()) item_->press();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QWidget> widget_;
    const AccessibleItem* item_;
};

class LiveAccessible : public QAccessibleWidget {
public:
    LiveAccessible(QWidget* widget, const AccessibleParts* parts)
        : QAccessibleWidget(widget, parts->role), parts_(parts) {
        for (const AccessibleItem& item : parts->items) {
            auto* iface = new ItemAccessible(widget, &item);
            items_.push_back(iface);
            QAccessible::registerAccessibleInterface(iface);
        }
    }
    ~LiveAccessible() override {
        for (ItemAccessible* iface : items_)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    }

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

    int childCount() const override { return QAccessibleWidget::childCount() + int(items_.size()); }
    QAccessibleInterface* child(int index) const override {
        const int own = QAccessibleWidget::childCount();
        if (index >= own && index < own + int(items_.size())) return items_[index - own];
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t k = 0; k < items_.size(); ++k)
            if (items_[k] == child) return QAccessibleWidget::childCount() + int(k);
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* focusChild() const override {
        for (ItemAccessible* iface : items_)
            if (iface->state().focused) return iface;
        return QAccessibleWidget::focusChild();
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (ItemAccessible* iface : items_)
            if (iface->rect().contains(x, y)) return iface;
        return QAccessibleWidget::childAt(x, y);
    }

    QAccessibleInterface* Item(int index) const {
        return index >= 0 && index < int(items_.size()) ? items_[index] : nullptr;
    }

private:
    const AccessibleParts* parts_;
    std::vector<ItemAccessible*> items_;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    const AccessibleParts* parts = PartsOf(widget);
    return parts ? new LiveAccessible(widget, parts) : nullptr;
}

AnnouncementListener& Listener() {
    static AnnouncementListener listener;
    return listener;
}

void Announce(QWidget* widget, QAccessible::Event what) {
    if (Listener()) Listener()({widget, what});
    // Without a client the event would still look its interface up, on every move.
    if (!QAccessible::isActive()) return;
    QAccessibleEvent e(widget, what);
    QAccessible::updateAccessibility(&e);
}

}  // namespace

void ExposeAccessible(QWidget* widget, AccessibleParts parts) {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
    new PartsHolder(widget, std::move(parts));
    // An interface made before the parts were there (a widget announces itself while it is
    // built) would keep answering without them.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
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

// Qt's bridge sends the focus of an interface as it sends a widget's, which screen readers
// follow; a name change it sends without the new name, which some of them refuse to say.
void AnnounceFocus(QWidget* widget, int item) {
    if (!Announcing()) return;
    auto* live = dynamic_cast<LiveAccessible*>(QAccessible::queryAccessibleInterface(widget));
    QAccessibleInterface* iface = live && item >= 0 ? live->Item(item) : live;
    if (!iface) return;
    if (Listener()) Listener()({widget, QAccessible::Focus, item, iface->text(QAccessible::Name)});
    if (!QAccessible::isActive()) return;
    QAccessibleEvent e(iface, QAccessible::Focus);
    QAccessible::updateAccessibility(&e);
}

SpokenMessages::SpokenMessages(QWidget* parent) : QWidget(parent) {
    setGeometry(0, 0, 0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    ExposeAccessible(this, {.role = QAccessible::StatusBar});
    for (std::size_t k = 0; k < slots_.size(); ++k) {
        slots_[k] = new QWidget(this);
        slots_[k]->setGeometry(0, 0, 0, 0);
        ExposeAccessible(slots_[k], {.role = QAccessible::Notification,
                                     .name = [this, k] { return texts_[k]; }});
    }
}

// The notification "appears" by the event alone: showing and hiding a widget would only add
// events for the client to sort out.
void SpokenMessages::Say(const QString& text) {
    QWidget* slot = slots_[next_];
    texts_[next_] = text;
    next_ = (next_ + 1) % slots_.size();
    if (Listener()) Listener()({this, QAccessible::ObjectShow, -1, text});
    if (!QAccessible::isActive()) return;
    QAccessibleEvent e(slot, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&e);
}

}  // namespace tovi
