// Board composition. Everything is RGB32 so the cell copies and the keyed draw are plain word
// copies.
#include "board_renderer.h"

#include <algorithm>
#include <cstring>

#include "asset_names.h"
#include "board_catalogue.h"
#include "jpeg_picture.h"
#include "ready_pictures.h"

namespace tovi {
namespace {

// Opaque copy of src into dst at (x, y), clipped to dst.
void CopyInto(QImage& dst, const QImage& src, int x, int y) {
    // The target rectangle is cut to dst, and the source start moves by the same amount. With x =
    // -3, x0 is 0 and each row is read from source column 3.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dst.width(), x + src.width()),
              y1 = std::min(dst.height(), y + src.height());
    // Without this an empty width would turn negative and wrap to a huge byte count; an empty
    // height needs no check, as the loop then never runs.
    if (x0 >= x1) return;
    for (int row = y0; row < y1; ++row)
        std::memcpy(reinterpret_cast<QRgb*>(dst.scanLine(row)) + x0,
                    reinterpret_cast<const QRgb*>(src.constScanLine(row - y)) + (x0 - x),
                    std::size_t(x1 - x0) * sizeof(QRgb));
}

}  // namespace

// A scale other than 2 counts as 1. scale_ is declared ahead of the images and the span table, so
// it is set before their sizes are worked out from it.
BoardRenderer::BoardRenderer(int scale)
    : scale_(scale == 2 ? 2 : 1),
      imgHintergrund(scale_ == 2 ? QImage() : ready::Background()),
      imgFelder(scale_ == 2 ? QImage() : ready::BallSheet()),
      imgKopie(BoardAreaSize * scale_, BoardAreaSize * scale_, QImage::Format_RGB32),
      spans_(std::size_t(100) * Cell()),
      spanned_(100) {
    imgKopie.fill(Qt::black);
}

// At scale 2 taken at the first use: the window has them unpacked meanwhile (ready::Prepare2x).
const QImage& BoardRenderer::Background() const {
    if (imgHintergrund.isNull()) imgHintergrund = ready::Background2x();
    return imgHintergrund;
}

const QImage& BoardRenderer::BallSheet() const {
    // A null sheet means "not fetched yet"; SetSymbols empties it so that the next call here picks
    // the other one.
    if (imgFelder.isNull()) {
        if (symbols_)
            imgFelder = scale_ == 2 ? ready::SymbolBallSheet2x() : ready::SymbolBallSheet();
        else
            imgFelder = scale_ == 2 ? ready::BallSheet2x() : ready::BallSheet();
    }
    return imgFelder;
}

void BoardRenderer::SetSymbols(bool on) {
    if (on == symbols_) return;
    symbols_ = on;
    imgFelder = QImage();
    // The spans were measured on the old sheet. Clearing the flags is enough, since Spans
    // overwrites a cell's rows before using them again.
    std::fill(spanned_.begin(), spanned_.end(), false);
}

void BoardRenderer::DrawBackground() {
    CopyInto(imgKopie, Background(), 0, 0);
}

bool BoardRenderer::LoadBoardImage(int board, QString* error) {
    QString name = QString::fromStdString(assets::BoardPicture(board));
    if (scale_ == 2) name += QStringLiteral("@2x");
    const QImage picture = DecodeJpegResource(name, error);
    // Leaving before the copy is what keeps imgKopie as it was on a failure.
    if (picture.isNull()) return false;
    const Point o = BoardCatalogue::BoardImageOrigin(board);
    CopyInto(imgKopie, picture, o.x * scale_, o.y * scale_);
    return true;
}

void BoardRenderer::ZeigeKugeln(int board, const Puzzle& puzzle) {
    for (int i = 0; i < FieldCount; ++i) DrawBallTransparent(board, puzzle, i);
}

void BoardRenderer::ZeigeKugeln(int board, const Puzzle& puzzle, int fieldA, int fieldB) {
    DrawBallTransparent(board, puzzle, fieldA);
    DrawBallTransparent(board, puzzle, fieldB);
}

// Found once per cell, on its first use: a row then is one plain copy of its opaque stretch.
const BoardRenderer::RowSpan* BoardRenderer::Spans(int ball, int ring) {
    // Ten balls to a ring: ring 3 with ball 7 is cell 37, whose rows start at 37 * size in the
    // table.
    const int cell = ring * 10 + ball, size = Cell();
    RowSpan* spans = spans_.data() + std::size_t(cell) * size;
    if (spanned_[cell]) return spans;
    spanned_[cell] = true;
    const int sx = size * ball, sy = size * ring;
    const QImage& sheet = BallSheet();
    const QRgb key = sheet.pixel(sx, sy + size - 1);
    for (int row = 0; row < size; ++row) {
        const auto* src = reinterpret_cast<const QRgb*>(sheet.constScanLine(sy + row)) + sx;
        // A row of nothing but key colour ends with begin == end == size. It counts as solid, and
        // drawing it copies zero bytes.
        int begin = 0, end = size;
        while (begin < end && src[begin] == key) ++begin;
        while (end > begin && src[end - 1] == key) --end;
        RowSpan& span = spans[row];
        // Both ends are stored in a byte, so a cell may be at most 255 pixels wide.
        span.begin = static_cast<std::uint8_t>(begin);
        span.end = static_cast<std::uint8_t>(end);
        span.solid = std::find(src + begin, src + end, key) == src + end;
    }
    return spans;
}

// Straight from the sheet, leaving out the cell's key colour: the colour of its bottom-left pixel.
void BoardRenderer::DrawBallTransparent(int board, const Puzzle& puzzle, int field) {
    const int ball = puzzle.Balls[field], ring = puzzle.Rings[field];
    const RowSpan* spans = Spans(ball, ring);
    const int size = Cell();
    const int sx = size * ball, sy = size * ring;
    const Point o = BoardCatalogue::FieldOrigin(board, field);
    // Strides are counted in pixels, not bytes, because the row pointers below are QRgb pointers.
    const int dstStride = static_cast<int>(imgKopie.bytesPerLine() / sizeof(QRgb));
    const QImage& sheet = BallSheet();
    const int srcStride = static_cast<int>(sheet.bytesPerLine() / sizeof(QRgb));
    // Nothing is clipped here, unlike in CopyInto: the whole cell has to lie inside imgKopie.
    auto* dst = reinterpret_cast<QRgb*>(imgKopie.bits()) + o.y * scale_ * dstStride + o.x * scale_;
    const auto* src = reinterpret_cast<const QRgb*>(sheet.constBits()) + sy * srcStride + sx;
    const QRgb key = src[(size - 1) * srcStride];
    for (int row = 0; row < size; ++row, dst += dstStride, src += srcStride) {
        const RowSpan span = spans[row];
        if (span.solid) {
            std::memcpy(dst + span.begin, src + span.begin,
                        std::size_t(span.end - span.begin) * sizeof(QRgb));
        } else {
            // Key colour also occurs between the ends of this row, so each pixel is tested and the
            // board stays visible through the gaps.
            for (int col = span.begin; col < span.end; ++col)
                if (src[col] != key) dst[col] = src[col];
        }
    }
}

}  // namespace tovi
