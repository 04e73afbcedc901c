// Linked into the tests that draw at twice the size: the build's own file of those pictures,
// opened before any test runs, as the game opens it on a dense screen.
#include <QString>

#include <cstdio>

#include "pictures_2x.h"

namespace {

const bool opened = [] {
    const bool ok = tovi::assets::OpenPictures2x(QStringLiteral(TOVI_PICTURES_2X_FILE)).Ok();
    if (!ok) std::fprintf(stderr, "cannot open %s\n", TOVI_PICTURES_2X_FILE);
    return ok;
}();

}  // namespace
