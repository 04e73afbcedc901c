// A file of the pictures of twice the size that holds every name but no picture under any of
// them (damaged after it was written): it opens, and each picture decoded from it shows black,
// with the reason on standard error, as a missing file is told there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <QImage>
#include <QString>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "asset_names.h"
#include "pictures_2x.h"
#include "ready_pictures.h"

namespace tovi {
namespace {

// What run writes to standard error.
std::string StandardError(const std::function<void()>& run) {
    char name[] = "/tmp/tovi-stderr-XXXXXX";
    const int file = ::mkstemp(name);
    if (file < 0) return "mkstemp failed";
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(file, 2);
    run();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(file);
    std::ifstream in(name);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    ::unlink(name);
    return text;
}

bool AllBlack(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(0, 0, 0)) return false;
    return true;
}

TEST(DamagedPictures2x, EachShowsBlackAndSaysWhy) {
    ASSERT_TRUE(assets::OpenPictures2x(QStringLiteral(TOVI_PICTURES_2X_DAMAGED)).Ok());
    struct Case {
        const char* path;
        std::function<QImage()> picture;
        QImage ordinary;
    };
    const Case cases[] = {
        {assets::Background2x, ready::Background2x, ready::Background()},
        {assets::PackedBallSheet2x, ready::BallSheet2x, ready::BallSheet()},
        {assets::PackedStrip1_2x, [] { return ready::Strip2x(0); }, ready::Strip(0)},
        {assets::PackedStrip2_2x, [] { return ready::Strip2x(9); }, ready::Strip(9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        QImage shown;
        const std::string said = StandardError([&] { shown = c.picture(); });
        EXPECT_EQ(shown.size(), c.ordinary.size() * 2);
        EXPECT_TRUE(AllBlack(shown));
        EXPECT_EQ(said.rfind(std::string("Tovi: ") + c.path + ": ", 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

}  // namespace
}  // namespace tovi
