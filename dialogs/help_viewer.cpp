// The help window: a text browser on the help file, opened once and raised after that.
#include "help_viewer.h"

#include <QFile>
#include <QStringDecoder>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <cctype>

#include "fonts.h"
#include "placement.h"
#include "regular_file.h"
#include "text_ids.h"
#include "x11.h"

namespace tovi {
namespace {

// Far above the help pages and their pictures.
constexpr std::size_t MaxPageBytes = 2u << 20, MaxPictureBytes = 8u << 20;
// Nesting the text engine still lays out at once.
constexpr int MaxTableDepth = 6, MaxBlockDepth = 64;

bool Inside(const QString& path, const QString& folder) {
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

}  // namespace

bool HelpPageLaysOut(const QByteArray& html) {
    int tables = 0, blocks = 0;
    for (qsizetype at = html.indexOf('<'); at >= 0; at = html.indexOf('<', at + 1)) {
        const bool closing = at + 1 < html.size() && html[at + 1] == '/';
        qsizetype name = at + (closing ? 2 : 1), end = name;
        while (end < html.size() && std::isalnum(static_cast<unsigned char>(html[end]))) ++end;
        const QByteArray tag = html.mid(name, end - name).toLower();
        const int step = closing ? -1 : 1;
        if (tag == "table") {
            tables = std::max(0, tables + step);
            if (tables > MaxTableDepth) return false;
        }
        if (tag == "table" || tag == "div" || tag == "ul" || tag == "ol" || tag == "dl" ||
            tag == "blockquote") {
            blocks = std::max(0, blocks + step);
            if (blocks > MaxBlockDepth) return false;
        }
    }
    return true;
}

HelpWindow::HelpWindow(QWidget* owner, std::function<QString(int id)> text)
    : QTextBrowser(owner), text_(std::move(text)) {
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    if (owner) setWindowIcon(owner->windowIcon());
    setFont(SansFont(14));
    document()->setDocumentMargin(12);
    setOpenExternalLinks(true);
    resize(560, 640);
}

std::optional<QVariant> HelpWindow::Read(int type, const QUrl& name) const {
    const QUrl url = source().isValid() ? source().resolved(name) : name;
    if (!url.isLocalFile()) return std::nullopt;
    // Canonical: a link out of the folder, also through a symbolic link, is not followed.
    const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
    if (!Inside(path, folder_)) return std::nullopt;
    const bool page = type == QTextDocument::HtmlResource;
    RegularFile file(path.toStdString(), page ? MaxPageBytes : MaxPictureBytes);
    const Outcome<std::vector<std::uint8_t>> bytes = file.Read();
    if (!bytes.Ok()) return std::nullopt;
    QByteArray data(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size()));
    if (!page) return data;
    if (!HelpPageLaysOut(data)) return std::nullopt;
    auto decoder = QStringDecoder(
        QStringConverter::encodingForHtml(data).value_or(QStringConverter::Utf8));
    return QString(decoder(data));
}

QVariant HelpWindow::loadResource(int type, const QUrl& name) {
    // Empty rather than null: on null the document would read the file itself.
    return Read(type, name).value_or(QVariant(QByteArray()));
}

void HelpWindow::ShowContents(const QString& file) {
    file_ = file;
    const QFileInfo info(file);
    folder_ = QFileInfo(info.absolutePath()).canonicalFilePath();
    clear();
    clearHistory();
    const QUrl page = QUrl::fromLocalFile(info.absoluteFilePath());
    readable_ = info.isFile() && Read(QTextDocument::HtmlResource, page);
    if (readable_) {
        // The browser would keep the cleared page for the source it has already: the same file
        // named again is read again.
        if (source() == page)
            reload();
        else
            setSource(page, QTextDocument::HtmlResource);
        verticalScrollBar()->setValue(0);
    } else {
        const QString note = text_(TextHelpMissing).arg(file).toHtmlEscaped();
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
        // F1 in the help window asks for help as it does in the game's window.
        auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window_);
        QObject::connect(key, &QShortcut::activated, window_, [this, owner] {
            if (helpKey_)
                helpKey_();
            else
                ShowContents(window_->File(), owner);
        });
        window_->ShowContents(file);
        PlaceBeside(window_, owner);
        // Gone from the screen, it goes here too, so that the next F1 opens a new one.
        WhenDestroyedFromOutside(window_, [w = QPointer<HelpWindow>(window_)] {
            if (w) w->deleteLater();
        });
    } else {
        window_->ShowContents(file);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void HelpViewer::Follow(const QString& file) {
    if (window_ && window_->File() != file) window_->ShowContents(file);
}

}  // namespace tovi
