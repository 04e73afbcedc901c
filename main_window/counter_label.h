// A counter caption that draws its number without laying the text out at every change.
#pragma once

#include <QGlyphRun>
#include <QString>
#include <QWidget>

#include <memory>

class QPainter;

namespace tovi {

// Looks and reads like a plain-text QLabel, pixel for pixel. The ten digits are shaped once
// (advances and pair kerning) and each decimal count is drawn as one glyph run; any other text,
// or a disabled counter, is drawn through the style as a label draws it.
class CounterLabel : public QWidget {
public:
    explicit CounterLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return alignment_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    struct Digits;
    // Where each digit's origin stands; false when the text is not drawn as digits here.
    bool LayOut(QList<QPointF>& positions);
    void DrawRun(QPainter& p, const QList<QPointF>& positions);

    QString text_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    std::shared_ptr<const Digits> digits_;  // null until the first paint in the current font
    QGlyphRun run_;
};

}  // namespace tovi
