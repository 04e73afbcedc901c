// Laying the text out through the text engine costs more than the rest of a move; a count is
// only ever digits, so their glyphs and advances are taken once from one layout that holds
// every pair of digits.
#include "counter_label.h"

#include <QEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "direct_paint.h"

namespace tovi {
namespace {

// Every ordered pair of digits exactly once as neighbours (a de Bruijn sequence: the Lyndon words
// "a" and "ab", b > a, in order), its first digit repeated at the end: 101 digits.
QString EveryDigitPair() {
    QString s;
    for (int a = 0; a < 10; ++a) {
        s += QChar(u'0' + a);
        for (int b = a + 1; b < 10; ++b) {
            s += QChar(u'0' + a);
            s += QChar(u'0' + b);
        }
    }
    s += QChar(u'0');
    return s;
}

bool AllDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

// The ten digits of one font: glyphs, advances alone and advances before each other digit.
struct CounterLabel::Digits {
    QFont font;
    QRawFont raw;  // invalid when the font does not shape digits one glyph each
    std::array<quint32, 10> glyph{};
    std::array<qreal, 10> advance{};
    std::array<std::array<qreal, 10>, 10> kernedAdvance{};  // [left][right]
    qreal baseline = 0;

    explicit Digits(const QFont& f);
};

CounterLabel::Digits::Digits(const QFont& f) : font(f) {
    const QString pairs = EveryDigitPair();
    QTextLayout layout(pairs, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (!line.isValid() || runs.size() != 1) return;
    const QList<quint32> glyphs = runs[0].glyphIndexes();
    const QList<QPointF> positions = runs[0].positions();
    if (glyphs.size() != pairs.size()) return;
    std::array<std::array<bool, 10>, 10> seen{};
    for (int i = 0; i + 1 < pairs.size(); ++i) {
        const int d = pairs[i].unicode() - u'0', next = pairs[i + 1].unicode() - u'0';
        glyph[d] = glyphs[i];
        kernedAdvance[d][next] = positions[i + 1].x() - positions[i].x();
        seen[d][next] = true;
    }
    for (const auto& row : seen)
        for (bool s : row)
            if (!s) return;
    const QList<QPointF> advances =
        runs[0].rawFont().advancesForGlyphIndexes(QList<quint32>(glyph.begin(), glyph.end()));
    if (advances.size() != 10) return;
    for (int d = 0; d < 10; ++d) advance[d] = advances[d].x();
    baseline = positions[0].y();
    raw = runs[0].rawFont();
}

CounterLabel::CounterLabel(QWidget* parent) : QWidget(parent) {}

void CounterLabel::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
}

void CounterLabel::setAlignment(Qt::Alignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    update();
}

void CounterLabel::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) {
        digits_.reset();
        stamps_.clear();
    }
    QWidget::changeEvent(e);
}

bool CounterLabel::LayOut(QList<QPointF>& positions) {
    if (!digits_) {
        // Both counters of the window share one font: shape it once for them.
        static std::shared_ptr<const Digits> last;
        if (!last || last->font != font()) last = std::make_shared<const Digits>(font());
        if (digits_ != last) stamps_.clear();
        digits_ = last;
    }
    const Digits& d = *digits_;
    if (!d.raw.isValid() || !isEnabled() || !AllDigits(text_)) return false;
    const Qt::Alignment h = QStyle::visualAlignment(layoutDirection(), alignment_);
    if (!(h & (Qt::AlignLeft | Qt::AlignRight)) || !(alignment_ & Qt::AlignTop)) return false;

    const qsizetype n = text_.size();
    positions.resize(n);
    qreal x = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const int digit = text_[i].unicode() - u'0';
        positions[i] = QPointF(x, d.baseline);
        x += i + 1 < n ? d.kernedAdvance[digit][text_[i + 1].unicode() - u'0'] : d.advance[digit];
    }
    const qreal left = h & Qt::AlignRight ? width() - x : 0;
    for (QPointF& at : positions) at.rx() += left;
    return true;
}

void CounterLabel::DrawRun(QPainter& p, const QList<QPointF>& positions) {
    QList<quint32> glyphs(text_.size());
    for (qsizetype i = 0; i < text_.size(); ++i)
        glyphs[i] = digits_->glyph[text_[i].unicode() - u'0'];
    if (run_.rawFont() != digits_->raw) run_.setRawFont(digits_->raw);
    run_.setGlyphIndexes(glyphs);
    run_.setPositions(positions);
    p.setPen(QPen(palette().brush(foregroundRole()), p.pen().widthF()));
    p.drawGlyphRun(QPointF(), run_);
}

// Only on whole device pixels of a 32-bit image; false leaves the whole run to the glyph run.
bool CounterLabel::StampDigits(QPainter& p, const QColor& background,
                               const QList<QPointF>& positions) {
    const QTransform device = p.deviceTransform();
    if (device.type() > QTransform::TxTranslate || device.dx() != std::floor(device.dx()) ||
        device.dy() != std::floor(device.dy()) || devicePixelRatioF() != 1)
        return false;
    const QPaintDevice* target = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
    if (!target || target->devType() != QInternal::Image) return false;
    const auto* image = static_cast<const QImage*>(target);
    if (image->depth() != 32) return false;
    Placements placed;
    if (!PlaceStamps(image->format(), background, positions, placed)) return false;
    for (const auto& [at, stamp] : placed) p.drawImage(at, stamp->pixels);
    return true;
}

// Blending glyphs' coverage onto a solid background gives the same pixels wherever the same digits
// stand at the same fraction of a pixel, and copying them is far cheaper than blending anew. Digits
// whose pixels meet are taken as one stamp, blended together as the glyph run blends them.
bool CounterLabel::PlaceStamps(QImage::Format format, const QColor& background,
                               const QList<QPointF>& positions, Placements& placed) {
    const QBrush pen = palette().brush(foregroundRole());
    if (pen.style() != Qt::SolidPattern || !pen.isOpaque()) return false;
    const StampLook look{pen.color().rgba(), background.rgba(), format};

    const qsizetype n = text_.size();
    if (n > 16) return false;  // the longest a stamp's key holds
    // Fractions repeat with the count's length; a bound keeps a stream of odd ones in check.
    // Emptied here, before any stamp of this count is held.
    if (stamps_.size() > 1024) stamps_.clear();
    QVarLengthArray<QPointF, 8> whole(n);
    QVarLengthArray<const Stamp*, 8> single(n);
    for (qsizetype i = 0; i < n; ++i) {
        whole[i] = QPointF(std::floor(positions[i].x()), std::floor(positions[i].y()));
        const QPointF fraction = positions[i] - whole[i];
        single[i] = &StampFor(QStringView(text_).sliced(i, 1), &fraction, look);
        if (single[i]->pixels.isNull()) return false;
    }
    // Digits first..i-1 are gathered; reached is the rightmost pixel column they change.
    qsizetype first = 0;
    int reached = 0;
    for (qsizetype i = 0; i <= n; ++i) {
        const int left = i < n ? int(whole[i].x()) + single[i]->offset.x() : 0;
        if (i > first && (i == n || left > reached)) {
            const Stamp* stamp = single[first];
            if (i - first > 1) {
                QVarLengthArray<QPointF, 8> relative;
                for (qsizetype j = first; j < i; ++j) relative.append(positions[j] - whole[first]);
                stamp =
                    &StampFor(QStringView(text_).sliced(first, i - first), relative.data(), look);
            }
            placed.append({whole[first].toPoint() + stamp->offset, stamp});
            first = i;
        }
        if (i == n) break;
        const int right = left + single[i]->pixels.width() - 1;
        reached = i == first ? right : std::max(reached, right);
    }
    return true;
}

// The digits' glyphs at the given places, relative to the whole pixel the first one's origin
// falls in, blended onto the background as the glyph run would.
const CounterLabel::Stamp& CounterLabel::StampFor(QStringView digits, const QPointF* places,
                                                  const StampLook& look) {
    quint64 code = 0;
    for (qsizetype i = digits.size() - 1; i >= 0; --i)
        code = code << 4 | (digits[i].unicode() - u'0' + 1);
    StampKey key{code, places[0].x(), places[0].y(), look};
    if (auto found = stamps_.find(key); found != stamps_.end()) return found->second;
    QList<quint32> glyphs;
    QRectF box;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        glyphs.append(digits_->glyph[digits[i].unicode() - u'0']);
        box |= digits_->raw.boundingRect(glyphs.back()).translated(places[i]);
    }
    constexpr int Margin = 4;
    const QPoint origin(Margin - int(std::floor(box.left())), Margin - int(std::floor(box.top())));
    QImage scratch(int(std::ceil(box.width())) + 3 * Margin,
                   int(std::ceil(box.height())) + 3 * Margin, look.format);
    scratch.fill(QColor::fromRgba(look.background));
    {
        QPainter sp(&scratch);
        sp.setPen(QPen(QColor::fromRgba(look.pen), 1));
        QGlyphRun run;
        run.setRawFont(digits_->raw);
        run.setGlyphIndexes(glyphs);
        QList<QPointF> at;
        for (qsizetype i = 0; i < digits.size(); ++i) at.append(QPointF(origin) + places[i]);
        run.setPositions(at);
        sp.drawGlyphRun(QPointF(), run);
    }
    // The pixels the glyphs changed, and no more: the rest is the background already there.
    const quint32 plain = *reinterpret_cast<const quint32*>(scratch.constScanLine(0));
    const int w = scratch.width(), h = scratch.height();
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const quint32*>(scratch.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (line[x] != plain) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    const QRect changed(QPoint(left, top), QPoint(right, bottom));
    Stamp stamp;
    if (right >= 0) {
        stamp.pixels = scratch.copy(changed);
        stamp.offset = changed.topLeft() - origin;
    }
    return stamps_.emplace(std::move(key), std::move(stamp)).first->second;
}

void CounterLabel::WriteStamps(DirectTarget& target, const QRect& r, QRgb background,
                               const Placements& placed) {
    target.Fill(r, qPremultiply(background));
    for (const auto& [at, stamp] : placed) target.Copy(r, stamp->pixels, at);
}

// Only once a paint has filled the background here: WA_OpaquePaintEvent says it did.
bool CounterLabel::WriteText(const QString& text, DirectTarget& target) {
    const QBrush background = palette().brush(backgroundRole());
    if (!target.Usable() || !isVisible() || !testAttribute(Qt::WA_OpaquePaintEvent) ||
        !autoFillBackground() || background.style() != Qt::SolidPattern || !background.isOpaque())
        return false;
    const QString before = std::exchange(text_, text);
    QList<QPointF> positions;
    Placements placed;
    if (!LayOut(positions) ||
        !PlaceStamps(target.Format(), background.color(), positions, placed)) {
        text_ = before;
        return false;
    }
    WriteStamps(target, rect(), background.color().rgba(), placed);
    return true;
}

// A filled background is painted here, with the same brush, in the painter of the text: left to
// the window, it takes a painter of its own at every count. A count on a solid background is
// written straight into the image painted, where it can be, without a painter.
void CounterLabel::paintEvent(QPaintEvent* e) {
    const QBrush background = palette().brush(backgroundRole());
    const bool fill =
        autoFillBackground() && background.isOpaque() && background.style() != Qt::TexturePattern;
    const bool filledHere = testAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_OpaquePaintEvent, fill);
    // No longer filled: what lies behind was not painted this time.
    if (filledHere && !fill) update();
    const bool solid = fill && background.style() == Qt::SolidPattern;
    const QColor colour = background.color();
    QList<QPointF> positions;
    const bool digits = LayOut(positions);
    if (solid && digits) {
        QPoint offset;
        DirectTarget direct(redirected(&offset), offset, sharedPainter(), devicePixelRatioF());
        Placements placed;
        if (direct.Usable() && PlaceStamps(direct.Format(), colour, positions, placed)) {
            for (const QRect& r : e->region()) WriteStamps(direct, r, colour.rgba(), placed);
            return;
        }
    }
    QPainter p(this);
    if (fill) p.fillRect(rect(), background);
    if (digits && solid && StampDigits(p, colour, positions)) return;
    if (digits) {
        DrawRun(p, positions);
        return;
    }
    // As a plain-text label draws its text.
    QStyleOption opt;
    opt.initFrom(this);
    const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment_)) |
                      (text_.isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    style()->drawItemText(&p, rect(), flags, opt.palette, isEnabled(), text_, foregroundRole());
}

}  // namespace tovi
