// Laying the text out through the text engine costs more than the rest of a move; a count is
// only ever digits, so their glyphs and advances are taken once from one layout that holds
// every pair of digits.
#include "counter_label.h"

#include <QEvent>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>

#include <array>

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
    if (e->type() == QEvent::FontChange) digits_.reset();
    QWidget::changeEvent(e);
}

bool CounterLabel::LayOut(QList<QPointF>& positions) {
    if (!digits_) {
        // Both counters of the window share one font: shape it once for them.
        static std::shared_ptr<const Digits> last;
        if (!last || last->font != font()) last = std::make_shared<const Digits>(font());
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

// A filled background is painted here, with the same brush, in the painter of the text: left to
// the window, it takes a painter of its own at every count.
void CounterLabel::paintEvent(QPaintEvent*) {
    const QBrush background = palette().brush(backgroundRole());
    const bool fill =
        autoFillBackground() && background.isOpaque() && background.style() != Qt::TexturePattern;
    const bool filledHere = testAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_OpaquePaintEvent, fill);
    // No longer filled: what lies behind was not painted this time.
    if (filledHere && !fill) update();
    QPainter p(this);
    if (fill) p.fillRect(rect(), background);
    if (QList<QPointF> positions; LayOut(positions)) {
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
