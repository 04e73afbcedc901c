// The about box: a component holding its texts and the requested place, and the window it shows.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QString>

#include "panel.h"

class QLabel;

namespace tovi {

// The box's outer size as every placement takes it, whatever its frame turns out to be.
inline constexpr int InfoBoxWidth = 285;
inline constexpr int InfoBoxHeight = 320;

// Where the main window asks for the box: over the middle of its outer frame.
QPoint InfoBoxRequest(const QRect& mainOuter);

// Where the box opens for a request: on an axis where it would pass the screen's far edge or
// start before its near one, it is centred on the screen instead.
QPoint InfoBoxPlace(QPoint requested, QSize screen);

// A raised line along the top edge.
class TopLineBevel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override;
};

// A push button with the OK glyph left of its caption, 15 pixels apart.
class OkButton : public QPushButton {
public:
    explicit OkButton(QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap checkMark_;  // made at the first paint, at the screen's scale
};

class TfrmInfoBox : public QDialog {
public:
    explicit TfrmInfoBox(QWidget* parent = nullptr);

    Panel* panMain;
    QLabel* imgProgrammIcon;
    QLabel* labProgrammName;
    QLabel* labVersion;
    QLabel* labVersionsNr;
    TopLineBevel* bevOben;
    QLabel* labDescription;
    QLabel* labHint;
    OkButton* btnOK;
};

class TInfoBoxDlg : public QObject {
public:
    // owner: the main window, whose life the component shares and above which the box opens.
    explicit TInfoBoxDlg(QObject* owner = nullptr) : QObject(owner) {}

    QString FensterTitel = QStringLiteral("Info über");
    QString ProgrammName = QStringLiteral("Tovi");
    QString Version = QStringLiteral("Version :");
    QString VersionsNr = QStringLiteral(TOVI_VERSION);
    int iLeft = 100;
    int iTop = 100;
    // The lines below the bevel: what the game is, and where its help is.
    QString Description;
    QString Hint;

    // Creates, fills, places and shows the box modally; returns when it is closed.
    void Execute();
    // Asks for the place over the main window's outer frame, then Execute.
    void ExecuteOver(const QRect& mainOuter);

    // The box while Execute runs, else null.
    TfrmInfoBox* Form() const { return form_; }

private:
    TfrmInfoBox* form_ = nullptr;
};

}  // namespace tovi
