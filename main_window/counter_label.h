// A counter caption that draws its number without laying the text out at every change.
#pragma once

#include <QGlyphRun>
#include <QImage>
#include <QRgb>
#include <QString>
#include <QVarLengthArray>
#include <QWidget>

#include <compare>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

namespace tovi {

class DirectTarget;

// Looks and reads like a plain-text QLabel, pixel for pixel. The ten digits are shaped once
// (advances and pair kerning) and each decimal count is drawn as one glyph run, or, on its own
// solid background at whole device pixels, copied from digits blended there once; any other
// text, or a disabled counter, is drawn through the style as a label draws it.
class CounterLabel : public QWidget {
public:
    explicit CounterLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    // Sets the text and writes it into target as the counter's paint would, where it is shown and
    // drawn as digits on its own solid background; else false, with nothing changed.
    bool WriteText(const QString& text, DirectTarget& target);
    QString text() const { return text_; }
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return alignment_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    struct Digits;
    // Digits as the glyph run leaves them on the solid background, cut to the pixels they change.
    struct Stamp {
        QImage pixels;
        QPoint offset;  // of pixels' top left from the whole pixel the glyph's origin falls in
    };
    // The colours and pixel format a stamp was blended in.
    struct StampLook {
        QRgb pen, background;
        QImage::Format format;
        auto operator<=>(const StampLook&) const = default;
    };
    // The digits (one plus each in four bits, first lowest), the first one's fraction of a pixel
    // (x, y) and the look.
    using StampKey = std::tuple<quint64, qreal, qreal, StampLook>;
    // Where each digit's origin stands; false when the text is not drawn as digits here.
    bool LayOut(QList<QPointF>& positions);
    void DrawRun(QPainter& p, const QList<QPointF>& positions);
    bool StampDigits(QPainter& p, const QColor& background, const QList<QPointF>& positions);
    // The stamps that make up the count in a target of the format, and where their top lefts go.
    using Placements = QVarLengthArray<std::pair<QPoint, const Stamp*>, 8>;
    bool PlaceStamps(QImage::Format format, const QColor& background,
                     const QList<QPointF>& positions, Placements& placed);
    const Stamp& StampFor(QStringView digits, const QPointF* places, const StampLook& look);
    static void WriteStamps(DirectTarget& target, const QRect& r, QRgb background,
                            const Placements& placed);

    QString text_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    std::shared_ptr<const Digits> digits_;  // null until the first paint in the current font
    QGlyphRun run_;
    std::map<StampKey, Stamp> stamps_;  // for the font in digits_
};

}  // namespace tovi
