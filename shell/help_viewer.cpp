// The help window: a text browser on the help file, opened once and raised after that.
#include "help_viewer.h"

#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QUrl>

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

void HelpViewer::ShowContents(const QString& file, QWidget* owner) {
    if (!window_) {
        window_ = new HelpWindow(owner, text_);
        window_->ShowContents(file);
    } else if (window_->File() != file) {
        window_->ShowContents(file);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

}  // namespace tovi
