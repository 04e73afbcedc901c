// Fuzz target: an arbitrary byte string read as a BMP and as an ICO, the way the game reads its
// strips, ball sheet, dialog bitmaps and icon.
#include "dib_image.h"

#include <cstdlib>

namespace {

void Check(const tovi::Outcome<QImage>& result, QImage::Format format) {
    // A refusal always says why.
    if (!result.Ok()) {
        if (result.Reason().empty()) std::abort();
        return;
    }
    const QImage& image = *result;
    // The reader's own limits hold for whatever it accepts.
    if (image.format() != format || image.width() <= 0 || image.height() <= 0 ||
        image.width() > 4096 || image.height() > 4096)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Check(tovi::DecodeBmp(data, size), QImage::Format_RGB32);
    Check(tovi::DecodeIco(data, size), QImage::Format_ARGB32);
    return 0;
}
