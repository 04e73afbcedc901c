// What a shown widget's window holds for it in its backing store: the pixels the next flush puts
// on the screen, as painted there (a grab or a render paints anew, elsewhere).
#pragma once

#include <QBackingStore>
#include <QImage>
#include <QWidget>

namespace tovi {

inline QImage StorePixels(const QWidget* w) {
    QWidget* window = w->window();
    QBackingStore* store = window->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return {};
    return static_cast<const QImage*>(device)->copy(QRect(w->mapTo(window, QPoint()), w->size()));
}

}  // namespace tovi
