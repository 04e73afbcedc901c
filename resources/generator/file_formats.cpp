// Byte-exact writers for the asset file formats; JPEG goes through libjpeg.
#include "file_formats.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <jpeglib.h>
#include <zlib.h>

namespace tovi::art {
namespace {

// Turns images, palette images and sound samples into complete files in memory, and writes a byte
// vector to disk. The small helpers append to a growing vector, so the order of the calls is the
// layout of the file. Sizes and offsets are worked out before the header that holds them is
// written, since nothing goes back to patch earlier bytes. BMP and icon output share the info
// header, palette and row packing, PNG filters its rows and then deflates them, and JPEG is handed
// to libjpeg. Integers go out low byte first, except in PNG, which needs the high byte first.
void U8(Bytes& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
}
void U16(Bytes& out, unsigned v) {
    U8(out, v & 0xff);
    U8(out, (v >> 8) & 0xff);
}
void U32(Bytes& out, std::uint32_t v) {
    U16(out, v & 0xffff);
    U16(out, v >> 16);
}
void U32BigEndian(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) U8(out, (v >> shift) & 0xff);
}
void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// Bytes in one row, rounded up to a multiple of four as BMP and icon rows require. 36 pixels at 4
// bits are 144 bits: (144 + 31) / 32 = 5 words, so 20 bytes.
int RowStride(int width, int bits) {
    return ((width * bits + 31) / 32) * 4;
}

// BITMAPINFOHEADER; icons store twice the height (colour rows, then the AND mask).
void InfoHeader(Bytes& out, int width, int height, int bits, int colours, std::uint32_t size) {
    U32(out, 40);
    U32(out, static_cast<std::uint32_t>(width));
    // A positive height marks the rows as bottom-up, which is the order the callers store them in.
    U32(out, static_cast<std::uint32_t>(height));
    U16(out, 1);
    U16(out, bits);
    U32(out, 0);  // BI_RGB: uncompressed
    U32(out, size);
    U32(out, 3780);  // 96 dpi
    U32(out, 3780);
    U32(out, colours);
    U32(out, 0);
}

// Entries are stored blue, green, red and a zero byte. The table always gets exactly the given
// number of entries, because the pixel offset or the header's colour count relies on it: a short
// palette is filled up with default colours, a longer one is cut off.
void Palette(Bytes& out, const std::vector<Colour>& palette, std::size_t entries) {
    for (std::size_t i = 0; i < entries; ++i) {
        const Colour c = i < palette.size() ? palette[i] : Colour{};
        U8(out, ToByte(c.b));
        U8(out, ToByte(c.g));
        U8(out, ToByte(c.r));
        U8(out, 0);
    }
}

// Bottom-up rows of packed palette indices, each row padded to four bytes.
Bytes IndexRows(const PaletteImage& image, int bits) {
    const int stride = RowStride(image.width, bits);
    Bytes out(std::size_t(stride) * image.height, 0);
    for (int y = 0; y < image.height; ++y) {
        std::uint8_t* row = &out[std::size_t(image.height - 1 - y) * stride];
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t v = image.index[std::size_t(y) * image.width + x];
            if (bits == 8) {
                row[x] = v;
            } else {
                // Two pixels share a byte, the left one in the high half: indices 10 and 2 give
                // 0xA2. Indices must stay below 16 here, or an odd pixel would spill into its left
                // neighbour. The OR relies on the buffer starting at zero.
                row[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? v << 4 : v);
            }
        }
    }
    return out;
}

// These 14 bytes come before the info header, so callers count 14 + 40 plus any palette for the
// pixel offset.
Bytes FileHeader(std::uint32_t fileSize, std::uint32_t pixelOffset) {
    Bytes out;
    U8(out, 'B');
    U8(out, 'M');
    U32(out, fileSize);
    U32(out, 0);
    U32(out, pixelOffset);
    return out;
}

// The CRC that PNG prescribes, taken a byte at a time through a table built on the first call.
// Inverting on entry and exit lets a previous result be passed as crc to continue over more data.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

// The length counts the data alone, while the CRC covers the type and the data. An empty chunk
// therefore still has a CRC, taken over its four type letters.
void PngChunk(Bytes& out, const char* type, const Bytes& data) {
    U32BigEndian(out, static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    Append(body, data);
    Append(out, body);
    U32BigEndian(out, Crc32(body.data(), body.size()));
}

// A zlib stream of stored (uncompressed) deflate blocks: no compressor needed.
Bytes Zlib(const Bytes& raw) {
    // compressBound gives the worst-case size, so the output cannot run out of room. compress2
    // then replaces size with the length really used, and the vector is cut to that.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error("zlib could not compress a PNG's rows");
    out.resize(size);
    return out;
}

// Picks whichever of left (a), above (b) and upper left (c) is nearest to a + b - c. The order of
// the ties is fixed by PNG and must match the decoder's: for a = 100, b = 110, c = 105 the
// estimate is 105, so c wins.
int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Each row with the PNG filter whose bytes, read as signed, sum smallest: the usual choice,
// which lets zlib find the smooth shading's repeats.
void AppendFilteredRow(Bytes& raw, const Bytes& row, const Bytes& above, int bpp) {
    Bytes best, candidate(row.size());
    long bestCost = -1;
    for (std::uint8_t filter = 0; filter < 5; ++filter) {
        long cost = 0;
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Neighbours come from the unfiltered rows, as the decoder will have rebuilt them by
            // then. bpp steps back a whole pixel, so red is compared with red; left of the first
            // pixel counts as 0.
            const int a = i >= std::size_t(bpp) ? row[i - bpp] : 0, b = above[i],
                      c = i >= std::size_t(bpp) ? above[i - bpp] : 0;
            const int predicted = filter == 0   ? 0
                                  : filter == 1 ? a
                                  : filter == 2 ? b
                                  : filter == 3 ? (a + b) / 2
                                                : Paeth(a, b, c);
            // The difference wraps modulo 256 and the decoder's addition wraps back: 10 - 250 is
            // stored as 16, and costs 16.
            candidate[i] = static_cast<std::uint8_t>(row[i] - predicted);
            cost += std::abs(static_cast<std::int8_t>(candidate[i]));
        }
        // A negative cost means no filter has been tried yet. On a tie the lower filter number
        // stays.
        if (bestCost < 0 || cost < bestCost) {
            bestCost = cost;
            best = candidate;
            // PNG expects the filter number as the first byte of each row.
            best.insert(best.begin(), filter);
        }
    }
    raw.insert(raw.end(), best.begin(), best.end());
}

}  // namespace

Bytes EncodeBmp24(const Image& image) {
    const int stride = RowStride(image.Width(), 24);
    const auto pixelSize = static_cast<std::uint32_t>(stride * image.Height());
    Bytes out = FileHeader(54 + pixelSize, 54);
    InfoHeader(out, image.Width(), image.Height(), 24, 0, pixelSize);
    for (int y = image.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width(); ++x) {
            const Colour& c = image.At(x, y);
            U8(out, ToByte(c.b));
            U8(out, ToByte(c.g));
            U8(out, ToByte(c.r));
        }
        // Pads to the stride: a row 5 pixels wide has 15 bytes and gets one zero.
        for (int pad = image.Width() * 3; pad < stride; ++pad) U8(out, 0);
    }
    return out;
}

Bytes EncodeBmp4(const PaletteImage& image) {
    const Bytes rows = IndexRows(image, 4);
    const std::uint32_t offset = 14 + 40 + 16 * 4;
    Bytes out = FileHeader(offset + static_cast<std::uint32_t>(rows.size()), offset);
    InfoHeader(out, image.width, image.height, 4, 16, static_cast<std::uint32_t>(rows.size()));
    Palette(out, image.palette, 16);
    Append(out, rows);
    return out;
}

Bytes EncodeJpeg(const Image& image, int quality, JpegChroma chroma) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    // libjpeg's own handler ends the process, and a replacement must not return, so this one
    // throws.
    jerr.error_exit = [](j_common_ptr info) {
        char message[JMSG_LENGTH_MAX];
        (*info->err->format_message)(info, message);
        throw std::runtime_error(std::string("JPEG encoding failed: ") + message);
    };
    // Null and zero make jpeg_mem_dest allocate the buffer itself. Both values are final only
    // after jpeg_finish_compress.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_create_compress(&cinfo);
    try {
        jpeg_mem_dest(&cinfo, &buffer, &size);
        cinfo.image_width = static_cast<JDIMENSION>(image.Width());
        cinfo.image_height = static_cast<JDIMENSION>(image.Height());
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        // Needs the input colour space set first, and resets the sampling factors, so those have
        // to be set after it.
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, quality, TRUE);
        // Luma at 2 x 2 against chroma at 1 x 1 halves the colour's resolution only.
        const int luma = chroma == JpegChroma::Half ? 2 : 1;
        for (int c = 0; c < 3; ++c) {
            cinfo.comp_info[c].h_samp_factor = c == 0 ? luma : 1;
            cinfo.comp_info[c].v_samp_factor = c == 0 ? luma : 1;
        }
        // Huffman tables fitted to this picture make the file smaller without changing its pixels.
        cinfo.optimize_coding = TRUE;
        jpeg_start_compress(&cinfo, TRUE);
        const Bytes rgb = image.Bytes();
        while (cinfo.next_scanline < cinfo.image_height) {
            // jpeg_write_scanlines advances next_scanline, which moves this pointer and ends the
            // loop. The cast is there because libjpeg's row type is not const, though it only
            // reads the row.
            JSAMPROW row =
                const_cast<JSAMPROW>(&rgb[std::size_t(cinfo.next_scanline) * image.Width() * 3]);
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
    } catch (...) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        throw;
    }
    jpeg_destroy_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    // The buffer came from libjpeg's malloc and belongs to the caller, hence free once it is
    // copied.
    std::free(buffer);
    return out;
}

Bytes EncodePng(const Image& image, const std::vector<std::uint8_t>& alpha) {
    const bool withAlpha = !alpha.empty();
    const Bytes rgb = image.Bytes();
    const int bpp = withAlpha ? 4 : 3;
    // The row above the first counts as all zeros, as PNG's filters require.
    Bytes raw, row, above(std::size_t(image.Width()) * bpp, 0);
    for (int y = 0; y < image.Height(); ++y) {
        row.clear();
        for (int x = 0; x < image.Width(); ++x) {
            const std::size_t i = std::size_t(y) * image.Width() + x;
            row.insert(row.end(), rgb.begin() + i * 3, rgb.begin() + i * 3 + 3);
            if (withAlpha) U8(row, alpha[i]);
        }
        AppendFilteredRow(raw, row, above, bpp);
        // Keeps this row unfiltered for the next one to be predicted from; the old buffer is
        // cleared and reused.
        above.swap(row);
    }
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    U32BigEndian(header, static_cast<std::uint32_t>(image.Width()));
    U32BigEndian(header, static_cast<std::uint32_t>(image.Height()));
    // 8 bits a sample, colour type 6 (RGBA) or 2 (RGB), then the standard compression and filter
    // methods and no interlacing.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(withAlpha ? 6 : 2), 0, 0, 0});
    PngChunk(out, "IHDR", header);
    PngChunk(out, "IDAT", Zlib(raw));
    PngChunk(out, "IEND", {});
    return out;
}

Bytes EncodeIco(const std::vector<PaletteImage>& images) {
    std::vector<Bytes> bodies;
    for (const PaletteImage& image : images) {
        // The directory loop below repeats this choice, and the two must agree.
        const int bits = image.palette.size() > 16 ? 8 : 4;
        const Bytes rows = IndexRows(image, bits);
        const int maskStride = RowStride(image.width, 1);
        Bytes mask(std::size_t(maskStride) * image.height, 0);
        // With no transparency given the loop is skipped, and the zero mask means opaque.
        for (int y = 0; y < image.height && !image.transparent.empty(); ++y) {
            for (int x = 0; x < image.width; ++x) {
                // A set bit means transparent, the leftmost pixel in the highest bit: x = 10 sets
                // 0x20 in byte 1.
                if (image.transparent[std::size_t(y) * image.width + x])
                    mask[std::size_t(image.height - 1 - y) * maskStride + x / 8] |=
                        static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        Bytes body;
        InfoHeader(body, image.width, image.height * 2, bits, 1 << bits,
                   static_cast<std::uint32_t>(rows.size() + mask.size()));
        Palette(body, image.palette, std::size_t(1) << bits);
        Append(body, rows);
        Append(body, mask);
        bodies.push_back(std::move(body));
    }
    Bytes out;
    U16(out, 0);
    U16(out, 1);  // icon
    U16(out, static_cast<unsigned>(images.size()));
    // The images follow the 6-byte header and 16 bytes per directory entry, so with two images the
    // first starts at 38. The bodies must be appended in directory order for the offsets to hold.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int bits = images[i].palette.size() > 16 ? 8 : 4;
        // U8 keeps the low byte, so a width of 256 becomes 0, which is how the format writes 256.
        U8(out, images[i].width);
        U8(out, images[i].height);
        U8(out, bits == 4 ? 16 : 0);  // colour count; 0 means 256
        U8(out, 0);
        U16(out, 1);
        U16(out, bits);
        U32(out, static_cast<std::uint32_t>(bodies[i].size()));
        U32(out, offset);
        offset += static_cast<std::uint32_t>(bodies[i].size());
    }
    for (const Bytes& body : bodies) Append(out, body);
    return out;
}

Bytes EncodeWav(const std::vector<std::int16_t>& samples, int rate) {
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    Bytes out{'R', 'I', 'F', 'F'};
    // Counts everything after this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the
    // data chunk's header, then the samples.
    U32(out, 36 + dataSize);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    U32(out, 16);
    U16(out, 1);  // PCM
    U16(out, 1);  // mono
    U32(out, static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per sample frame and bits per sample; all three follow from
    // 16-bit mono.
    U32(out, static_cast<std::uint32_t>(rate * 2));
    U16(out, 2);
    U16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    U32(out, dataSize);
    for (std::int16_t s : samples) U16(out, static_cast<std::uint16_t>(s));
    return out;
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open is caught here too, since the stream stays in its failed state through the
    // write.
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace tovi::art
