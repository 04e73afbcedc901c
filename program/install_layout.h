// Where the program finds the files that come with it, built or installed.
#pragma once

#include <QString>

namespace tovi {

// The sound module: beside the program in the build, else in the installed library folder
// (its place relative to the program is fixed when the build is configured). The path beside
// the program when neither exists, so the game stays silent as without the module.
QString SoundModulePath(const QString& programDir);

// The file of the pictures of twice the size: beside the program in the build, else in the
// installed data folder, of either layout (any prefix, or the Debian package's games folders).
// The path beside the program when none exists: the screen then shows the ordinary pictures.
QString Pictures2xPath(const QString& programDir);

}  // namespace tovi
