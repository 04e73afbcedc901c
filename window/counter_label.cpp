// Laying the text out through the text engine costs more than the rest of a move; a count is
// only ever digits, so their glyphs and advances are taken once from one layout that holds
// every pair of digits.
#include "counter_label.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>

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
    if (e->type() == QEvent::FontChange) shaped_ = false;
    QWidget::changeEvent(e);
}

void CounterLabel::ShapeDigits() {
    shaped_ = true;
    rawFont_ = QRawFont();
    const QString pairs = EveryDigitPair();
    QTextLayout layout(pairs, font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (!line.isValid() || runs.size() != 1) return;
    const QList<quint32> glyphs = runs[0].glyphIndexes();
    const QList<QPointF> positions = runs[0].positions();
    if (glyphs.size() != pairs.size()) return;  // one glyph a digit, or no short cut
    std::array<bool, 10> seen{};
    std::array<std::array<bool, 10>, 10> pairSeen{};
    for (int i = 0; i < pairs.size(); ++i) {
        const int d = pairs[i].unicode() - u'0';
        glyph_[d] = glyphs[i];
        seen[d] = true;
        if (i + 1 < pairs.size()) {
            const int next = pairs[i + 1].unicode() - u'0';
            kernedAdvance_[d][next] = positions[i + 1].x() - positions[i].x();
            pairSeen[d][next] = true;
        }
    }
    for (const auto& row : pairSeen)
        for (bool s : row)
            if (!s) return;
    const QRawFont raw = runs[0].rawFont();
    const QList<QPointF> advances =
        raw.advancesForGlyphIndexes(QList<quint32>(glyph_.begin(), glyph_.end()));
    if (advances.size() != 10) return;
    for (int d = 0; d < 10; ++d) advance_[d] = advances[d].x();
    baseline_ = positions[0].y();
    rawFont_ = raw;
    run_.setRawFont(rawFont_);
}

bool CounterLabel::DrawDigits(QPainter& p) {
    if (!shaped_) ShapeDigits();
    if (!rawFont_.isValid() || !isEnabled() || !AllDigits(text_)) return false;
    const Qt::Alignment h = QStyle::visualAlignment(layoutDirection(), alignment_);
    if (!(h & (Qt::AlignLeft | Qt::AlignRight)) || !(alignment_ & Qt::AlignTop)) return false;

    const qsizetype n = text_.size();
    QList<quint32> glyphs(n);
    QList<QPointF> positions(n);
    qreal x = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const int d = text_[i].unicode() - u'0';
        glyphs[i] = glyph_[d];
        positions[i] = QPointF(x, baseline_);
        x += i + 1 < n ? kernedAdvance_[d][text_[i + 1].unicode() - u'0'] : advance_[d];
    }
    run_.setGlyphIndexes(glyphs);
    run_.setPositions(positions);
    const qreal left = h & Qt::AlignRight ? width() - x : 0;
    p.setPen(QPen(palette().brush(foregroundRole()), p.pen().widthF()));
    p.drawGlyphRun(QPointF(left, 0), run_);
    return true;
}

void CounterLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (DrawDigits(p)) return;
    // As a plain-text label draws its text.
    QStyleOption opt;
    opt.initFrom(this);
    const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment_)) |
                      (text_.isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    style()->drawItemText(&p, rect(), flags, opt.palette, isEnabled(), text_, foregroundRole());
}

}  // namespace tovi
