// The bytes of one embedded resource: read in place when stored uncompressed, else unpacked.
#pragma once

#include <QByteArray>
#include <QResource>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace tovi {

// Bytes stored uncompressed are used where they lie; others are unpacked into copy_, which this
// object owns, so what Data() gives then must not outlive it.
class ResourceBytes {
public:
    explicit ResourceBytes(const QString& path) {
        const QResource resource(path);
        // Leaves the defaults standing: Found() is false and Size() is 0.
        if (!resource.isValid() || resource.data() == nullptr) return;
        if (resource.compressionAlgorithm() == QResource::NoCompression) {
            data_ = resource.data();
            size_ = static_cast<std::size_t>(resource.size());
        } else {
            // copy_ is filled first because data_ points into its buffer; changing copy_ later
            // would leave data_ dangling.
            copy_ = resource.uncompressedData();
            data_ = reinterpret_cast<const std::uint8_t*>(copy_.constData());
            size_ = static_cast<std::size_t>(copy_.size());
        }
    }

    bool Found() const { return data_ != nullptr; }
    const std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    QByteArray copy_;
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace tovi
