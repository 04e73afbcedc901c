// The save is a whole-file write.
#include "best_list_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "save_whole.h"

namespace tovi {

BestList LoadBestList(const std::filesystem::path& file) {
    // Not blocking: a FIFO would wait in open() for a writer, a device in read() for data.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return BestList::Fresh();
    BestList::Bytes bytes{};
    std::size_t got = 0;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += std::size_t(n);
        }
    }
    const bool closed = ::close(fd) == 0;
    if (got != bytes.size() || !closed) return BestList::Fresh();
    return BestList::FromBytes(bytes);
}

SaveOutcome SaveBestList(const BestList& list, const std::filesystem::path& file,
                         bool startedFromCd) {
    if (startedFromCd) return SaveOutcome::StartedFromCd;

    const auto& bytes = list.Data();
    return SaveWhole(file, {reinterpret_cast<const char*>(bytes.data()), bytes.size()})
               ? SaveOutcome::Saved
               : SaveOutcome::Failed;
}

}  // namespace tovi
