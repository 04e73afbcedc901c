// Our help viewer: one window showing the contents page of a help file, its links working.
#pragma once

#include <QPointer>
#include <QString>
#include <QTextBrowser>

#include <functional>
#include <optional>

namespace tovi {

class HelpWindow : public QTextBrowser {
public:
    HelpWindow(QWidget* owner, std::function<QString(int id)> text);

    // The file's contents page from its top, read afresh, or a note naming the file when it
    // cannot be read or laid out.
    void ShowContents(const QString& file);
    const QString& File() const { return file_; }
    bool Readable() const { return readable_; }

protected:
    // Pages and pictures come only from the help file's own folder, as regular files of bounded
    // size; a page nested too deeply to lay out in good time is refused.
    QVariant loadResource(int type, const QUrl& name) override;

private:
    // What loadResource serves; nothing where it refuses.
    std::optional<QVariant> Read(int type, const QUrl& name) const;

    std::function<QString(int id)> text_;
    QString file_;
    QString folder_;  // canonical
    bool readable_ = false;
};

// Whether the text engine lays the page out in good time: tables nested a few levels deep
// already take it seconds, a few thousand crash it.
bool HelpPageLaysOut(const QByteArray& html);

class HelpViewer {
public:
    // text: the string table in the language in force.
    explicit HelpViewer(std::function<QString(int id)> text) : text_(std::move(text)) {}

    // Opens the viewer on the file's contents page, or brings the open viewer to the front and
    // back to the contents page. The viewer stays above owner.
    void ShowContents(const QString& file, QWidget* owner);

    // An open viewer goes over to this file's contents page where it stands, neither raised nor
    // given the keyboard, as a change of language asks; one showing that file stays as it is.
    void Follow(const QString& file);

    // The open viewer, or null once it is closed.
    HelpWindow* Window() const { return window_; }

    // What F1 in the viewer does; unset, it shows the contents of the file shown.
    void OnHelpKey(std::function<void()> f) { helpKey_ = std::move(f); }

private:
    std::function<QString(int id)> text_;
    std::function<void()> helpKey_;
    QPointer<HelpWindow> window_;
};

}  // namespace tovi
