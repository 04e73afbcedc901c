// libjpeg's default error handler exits the process, so ours throws back to DecodeJpeg instead.
#include "jpeg_image.h"

#include <bit>

#include <jpeglib.h>
#include <cstdio>

#include <stdexcept>

namespace tovi {
namespace {

struct JpegError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void ThrowOnError(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    throw JpegError(message);
}

// Warnings are only counted, not printed: a damaged stream must fail, not talk.
void CountWarning(j_common_ptr cinfo, int level) {
    if (level < 0) ++cinfo->err->num_warnings;
}

struct Decompressor {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    Decompressor() {
        cinfo.err = jpeg_std_error(&err);
        err.error_exit = ThrowOnError;
        err.emit_message = CountWarning;
        jpeg_create_decompress(&cinfo);
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
};

}  // namespace

Outcome<> DecodeJpegInto(const std::uint8_t* data, std::size_t size,
                         const std::function<JpegRows(int width, int height)>& rows,
                         JpegPixels layout) {
    if (data == nullptr || size == 0) return Fail("empty JPEG stream");
    try {
        Decompressor d;
        jpeg_mem_src(&d.cinfo, data, static_cast<unsigned long>(size));
        jpeg_read_header(&d.cinfo, TRUE);
        // A header may claim up to 65500 x 65500 pixels; the game's pictures are far smaller.
        if (d.cinfo.image_width > MaxJpegSide || d.cinfo.image_height > MaxJpegSide)
            return Fail("JPEG picture too large");
        // The word's bytes in memory: B G R X on a little-endian machine, X R G B on a big one.
        constexpr J_COLOR_SPACE word =
            std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
        d.cinfo.out_color_space = layout == JpegPixels::Rgb32Word ? word : JCS_RGB;
        jpeg_start_decompress(&d.cinfo);
        const JpegRows to =
            rows(static_cast<int>(d.cinfo.output_width), static_cast<int>(d.cinfo.output_height));
        if (to.first == nullptr) return Fail("no room for the JPEG picture");
        while (d.cinfo.output_scanline < d.cinfo.output_height) {
            JSAMPROW row = to.first + std::size_t(d.cinfo.output_scanline) * to.stride;
            jpeg_read_scanlines(&d.cinfo, &row, 1);
        }
        jpeg_finish_decompress(&d.cinfo);
        if (d.err.num_warnings != 0) return Fail("damaged JPEG stream");
        return {};
    } catch (const JpegError& e) {
        return Fail(e.what());
    }
}

Outcome<RgbImage> DecodeJpeg(const std::uint8_t* data, std::size_t size, JpegPixels layout) {
    RgbImage img;
    img.channels = layout == JpegPixels::Rgb32Word ? 4 : 3;
    const auto rows = [&img](int width, int height) {
        img.width = width;
        img.height = height;
        const std::size_t stride = std::size_t(width) * img.channels;
        img.pixels.resize(stride * height);
        return JpegRows{img.pixels.data(), stride};
    };
    if (Outcome<> decoded = DecodeJpegInto(data, size, rows, layout); !decoded.Ok())
        return Fail(decoded.Reason());
    return img;
}

}  // namespace tovi
