// The panels the windows' parts sit on.
#pragma once

#include <QColor>
#include <QWidget>

namespace tovi {

// A panel of one colour with a raised outer and a lowered inner bevel of one pixel each.
class Panel : public QWidget {
public:
    Panel(QWidget* parent, const QRect& geometry, const QColor& face = Qt::black);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor face_;
};

}  // namespace tovi
