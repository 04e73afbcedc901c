// Our help viewer: one window showing the contents page of a help file, its links working.
#pragma once

#include <QPointer>
#include <QString>
#include <QTextBrowser>

#include <functional>

namespace tovi {

class HelpWindow : public QTextBrowser {
public:
    HelpWindow(QWidget* owner, std::function<QString(int id)> text);

    // The file's contents page from its top, or a note naming the file when it cannot be read.
    void ShowContents(const QString& file);
    const QString& File() const { return file_; }
    bool Readable() const { return readable_; }

private:
    std::function<QString(int id)> text_;
    QString file_;
    bool readable_ = false;
};

class HelpViewer {
public:
    // text: the string table in the language in force.
    explicit HelpViewer(std::function<QString(int id)> text) : text_(std::move(text)) {}

    // Opens the viewer on the file's contents page, or brings the open viewer to the front (on
    // the new file when it differs). The viewer stays above owner.
    void ShowContents(const QString& file, QWidget* owner);

    // The open viewer, or null once it is closed.
    HelpWindow* Window() const { return window_; }

private:
    std::function<QString(int id)> text_;
    QPointer<HelpWindow> window_;
};

}  // namespace tovi
