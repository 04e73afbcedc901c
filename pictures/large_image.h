// Pictures of some MB in memory of their own, on huge pages where the kernel offers them: a 2 MB
// page comes in with one fault where 4 KB pages take 512, and at start-up those faults are most
// of what a large picture costs.
#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>

namespace tovi {

// Zero-filled memory of at least size bytes, or null when none is left; give it back with
// FreeLargeBuffer(buffer, size).
void* LargeBuffer(std::size_t size);
void FreeLargeBuffer(void* buffer, std::size_t size);

// An RGB32 image of size over such memory, freed with its last copy; null when none is left.
// Its rows are contiguous.
QImage LargeImage(QSize size);

}  // namespace tovi
