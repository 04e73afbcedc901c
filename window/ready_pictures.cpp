// The rows come in through the assembler, straight from the files the build wrote; aligned so
// that every RGB32 row starts on a word.
#include "ready_pictures.h"

#include "ready_picture_sizes.h"

#define TOVI_ROWS(symbol, file)                                                             \
    __asm__(".pushsection .rodata\n.balign 64\n.globl " #symbol "\n.hidden " #symbol        \
            "\n.type " #symbol ", @object\n" #symbol ":\n.incbin \"" TOVI_ROWS_DIR "/" file \
            "\"\n.popsection\n")

TOVI_ROWS(tovi_rows_background, "background.rgb32");
TOVI_ROWS(tovi_rows_ballsheet, "ballsheet.rgb32");
TOVI_ROWS(tovi_rows_strip1, "strip1.rgb32");
TOVI_ROWS(tovi_rows_strip2, "strip2.rgb32");
TOVI_ROWS(tovi_rows_background2x, "background@2x.rgb32");
TOVI_ROWS(tovi_rows_ballsheet2x, "ballsheet@2x.rgb32");
TOVI_ROWS(tovi_rows_strip1_2x, "strip1@2x.rgb32");
TOVI_ROWS(tovi_rows_strip2_2x, "strip2@2x.rgb32");

extern "C" {
extern const uchar tovi_rows_background[];
extern const uchar tovi_rows_ballsheet[];
extern const uchar tovi_rows_strip1[];
extern const uchar tovi_rows_strip2[];
extern const uchar tovi_rows_background2x[];
extern const uchar tovi_rows_ballsheet2x[];
extern const uchar tovi_rows_strip1_2x[];
extern const uchar tovi_rows_strip2_2x[];
}

namespace tovi::ready {
namespace {

// The const constructor keeps the data where it is; writing to such an image would copy it first.
QImage InPlace(const uchar* rows, QSize size) {
    return QImage(rows, size.width(), size.height(), size.width() * 4, QImage::Format_RGB32);
}

}  // namespace

QImage Background() {
    return InPlace(tovi_rows_background, BackgroundSize);
}

QImage BallSheet() {
    return InPlace(tovi_rows_ballsheet, BallSheetSize);
}

QImage Strip(int page) {
    return InPlace(page == 0 ? tovi_rows_strip1 : tovi_rows_strip2, StripSize);
}

QImage Background2x() {
    return InPlace(tovi_rows_background2x, BackgroundSize * 2);
}

QImage BallSheet2x() {
    return InPlace(tovi_rows_ballsheet2x, BallSheetSize * 2);
}

QImage Strip2x(int page) {
    return InPlace(page == 0 ? tovi_rows_strip1_2x : tovi_rows_strip2_2x, StripSize * 2);
}

}  // namespace tovi::ready
