// The black panel the main window's parts sit on.
#pragma once

#include <QWidget>

namespace tovi {

// A black panel with a raised outer and a lowered inner bevel of one pixel each.
class Panel : public QWidget {
public:
    Panel(QWidget* parent, const QRect& geometry);

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace tovi
