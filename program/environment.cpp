// statfs knows the file system under the working directory; that is our "drive type".
#include "environment.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include <system_error>

namespace tovi {

bool IsCdFileSystem(long fileSystemType) {
    return fileSystemType == ISOFS_SUPER_MAGIC || fileSystemType == UDF_SUPER_MAGIC;
}

bool OnCdFileSystem(const std::filesystem::path& path) {
    struct statfs info {};
    if (statfs(path.c_str(), &info) != 0) return false;
    return IsCdFileSystem(static_cast<long>(info.f_type));
}

Environment ProbeEnvironment() {
    Environment env;
    std::error_code ec;
    env.ProgramDir = std::filesystem::current_path(ec);
    env.StartedFromCd = !ec && OnCdFileSystem(env.ProgramDir);
    return env;
}

}  // namespace tovi
