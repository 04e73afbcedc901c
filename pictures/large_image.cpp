#include "large_image.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace tovi {
namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;

// Below a huge page the memory is mapped as asked: rounding it up would only waste memory.
std::size_t Rounded(std::size_t size) {
    return size < HugePage ? size : (size + HugePage - 1) & ~(HugePage - 1);
}

struct Mapping {
    void* begin;
    std::size_t size;
};

void Unmap(void* info) {
    const auto* mapping = static_cast<Mapping*>(info);
    FreeLargeBuffer(mapping->begin, mapping->size);
    delete mapping;
}

}  // namespace

// Mapped a huge page larger, then trimmed to start on a huge page boundary; the kernel may still
// hand out small pages (huge pages off, or none free), which is only slower.
void* LargeBuffer(std::size_t size) {
    const std::size_t length = Rounded(size);
    if (length < HugePage) {
        void* small = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return small == MAP_FAILED ? nullptr : small;
    }
    void* raw = mmap(nullptr, length + HugePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = std::uintptr_t(raw);
    const std::uintptr_t aligned = (start + HugePage - 1) & ~(HugePage - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const std::uintptr_t end = start + length + HugePage;
    if (end > aligned + length) munmap(reinterpret_cast<void*>(aligned + length), end - aligned - length);
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void FreeLargeBuffer(void* buffer, std::size_t size) {
    if (buffer) munmap(buffer, Rounded(size));
}

QImage LargeImage(QSize size) {
    if (size.isEmpty()) return {};
    const std::size_t stride = std::size_t(size.width()) * 4,
                      bytes = stride * std::size_t(size.height());
    void* buffer = LargeBuffer(bytes);
    if (!buffer) return {};
    auto* mapping = new (std::nothrow) Mapping{buffer, bytes};
    if (!mapping) {
        FreeLargeBuffer(buffer, bytes);
        return {};
    }
    return QImage(static_cast<uchar*>(buffer), size.width(), size.height(), qsizetype(stride),
                  QImage::Format_RGB32, Unmap, mapping);
}

}  // namespace tovi
