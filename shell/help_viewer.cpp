// The help window: a text browser on the help file, opened once and raised after that.
#include "help_viewer.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>

#include "placement.h"

namespace tovi {
namespace {

// Text ids: the note for an unreadable file (%1 is its name) and the title without a page.
constexpr int TextHelpMissing = 112, TextHelpTitle = 113;

}  // namespace

HelpWindow::HelpWindow(QWidget* owner, std::function<QString(int id)> text)
    : QTextBrowser(owner), text_(std::move(text)) {
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    if (owner) setWindowIcon(owner->windowIcon());
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(14);
    setFont(f);
    document()->setDocumentMargin(12);
    setOpenExternalLinks(true);
    resize(560, 640);
}

void HelpWindow::ShowContents(const QString& file) {
    file_ = file;
    const QFileInfo info(file);
    QFile probe(file);
    readable_ = info.isFile() && probe.open(QIODevice::ReadOnly);
    probe.close();
    if (readable_) {
        setSource(QUrl::fromLocalFile(info.absoluteFilePath()), QTextDocument::HtmlResource);
        verticalScrollBar()->setValue(0);
    } else {
        const QString note = text_(TextHelpMissing).arg(file).toHtmlEscaped();
        clear();
        setHtml(QStringLiteral("<p>") + QString(note).replace(QLatin1Char('\n'), "<br>") +
                QStringLiteral("</p>"));
    }
    const QString title = documentTitle();
    setWindowTitle(readable_ && !title.isEmpty() ? title : text_(TextHelpTitle));
}

// Beside the game where the screen has room, narrowed to fit the wider side if need be; over
// it only when neither side leaves a readable width. Never taller than the screen.
static void PlaceBeside(QWidget* help, const QWidget* owner) {
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen || !owner) return;
    const QRect room = screen->availableGeometry();
    constexpr int gap = 8, frame = 32, narrowest = 360;  // the frame is not known before showing
    const QRect game = OuterGeometry(owner);
    const int right = room.right() - game.right() - gap, left = game.left() - room.left() - gap;
    const int side = std::max(right, left) - 2;
    const int width = side >= help->width() ? help->width() : std::max(side, narrowest);
    help->resize(width, std::min(help->height(), room.height() - frame));
    const int w = help->width() + 2, h = help->height() + frame;
    int x;
    if (side < narrowest)
        x = room.left() + (room.width() - w) / 2;
    else if (right >= w || right >= left)
        x = game.right() + 1 + gap;
    else
        x = game.left() - gap - w;
    const int y = std::clamp(game.top(), room.top(), std::max(room.top(), room.bottom() + 1 - h));
    MoveOuterTo(help, {x, y});
}

void HelpViewer::ShowContents(const QString& file, QWidget* owner) {
    if (!window_) {
        window_ = new HelpWindow(owner, text_);
        window_->ShowContents(file);
        PlaceBeside(window_, owner);
    } else if (window_->File() != file) {
        window_->ShowContents(file);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

}  // namespace tovi
