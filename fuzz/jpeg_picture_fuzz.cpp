// Fuzz target: an arbitrary byte string decoded as a board picture, the way the game does it.
#include "jpeg_image.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto image = tovi::DecodeJpeg(data, size, tovi::JpegPixels::Rgb32Word);
    if (image.Ok()) {
        // A decoded picture holds exactly its rows of four-byte pixels.
        if (image->width <= 0 || image->height <= 0 || image->channels != 4 ||
            image->pixels.size() != std::size_t(image->width) * std::size_t(image->height) * 4)
            std::abort();
    } else if (image.Reason().empty()) {
        std::abort();  // a refusal always says why
    }
    return 0;
}
