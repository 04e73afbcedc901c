// The about box's window, its fixed layout and its placement over the main window.
#include "about_box.h"

#include "panel_bevels.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "asset_names.h"
#include "button_glyphs.h"
#include "classic_palette.h"
#include "fonts.h"
#include "labels.h"
#include "screen_pictures.h"
#include "placement.h"

namespace tovi {

// Half the difference in size goes on either side: a main window 485 wide at left 100 gives 100 +
// (485 - 285) / 2 = 200. The result may lie off the screen; InfoBoxPlace settles that.
QPoint InfoBoxRequest(const QRect& mainOuter) {
    return {mainOuter.left() + (mainOuter.width() - InfoBoxWidth) / 2,
            mainOuter.top() + (mainOuter.height() - InfoBoxHeight) / 2};
}

QPoint InfoBoxPlace(QPoint requested, QSize screen) {
    int left = requested.x(), top = requested.y();
    // Each axis is judged alone. On a screen 800 wide a left of 515 stays, as 515 + 285 just fits,
    // while 516 becomes (800 - 285) / 2 = 257.
    if (screen.width() < left + InfoBoxWidth || left < 0)
        left = (screen.width() - InfoBoxWidth) / 2;
    if (screen.height() < top + InfoBoxHeight || top < 0)
        top = (screen.height() - InfoBoxHeight) / 2;
    return {left, top};
}

void TopLineBevel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(BevelHighlight);
    p.drawLine(0, 0, width() - 1, 0);
    p.setPen(BevelShadow);
    p.drawLine(0, 1, width() - 1, 1);
}

OkButton::OkButton(QWidget* parent) : QPushButton(QStringLiteral("OK"), parent) {}

void OkButton::paintEvent(QPaintEvent*) {
    // The bevel is drawn here, not by the style: the style keeps what it paints in a cache under
    // a key that is new for every button made, so each opening of the box would add to it.
    QPainter p(this);
    QRect r = rect();
    p.fillRect(r, palette().color(QPalette::Button));
    // The black frame takes the outermost pixels, so the bevel moves in by one. drawRect with a
    // one-pixel pen covers one pixel more than the rectangle's size, hence the -1.
    if (isDefault() || hasFocus()) {
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    // The top and left lines stop a pixel short, so the two corners they share with the other
    // lines take the bottomRight colour.
    auto edge = [&p](const QRect& box, const QColor& topLeft, const QColor& bottomRight) {
        p.setPen(topLeft);
        p.drawLine(box.topLeft(), box.topRight() - QPoint(1, 0));
        p.drawLine(box.topLeft(), box.bottomLeft() - QPoint(0, 1));
        p.setPen(bottomRight);
        p.drawLine(box.bottomLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomRight());
    };
    if (isDown()) {
        edge(r, BevelShadow, BevelShadow);
    } else {
        edge(r, BevelHighlight, Qt::black);
        edge(r.adjusted(1, 1, -1, -1), palette().color(QPalette::Midlight), BevelShadow);
    }

    // Glyph and caption side by side, the pair centred, shifted a pixel while pressed; the
    // glyph counts by its strokes, without the free pixel around them.
    constexpr int glyph = CheckGlyphSize - 2 * CheckGlyphMargin, spacing = 15;
    const QFontMetrics fm(font());
    const int textWidth = fm.horizontalAdvance(text());
    const int shift = isDown() ? 1 : 0;
    const int x = (width() - glyph - spacing - textWidth) / 2 + shift;
    const int y = (height() - glyph) / 2 + shift;
    // Fractional ratios such as 1.25 take the double-size glyph too. The kept pixmap is made anew
    // when its ratio no longer matches, as after a move to a screen of another scale.
    const int scale = devicePixelRatioF() > 1 ? 2 : 1;
    if (checkMark_.isNull() || checkMark_.devicePixelRatio() != scale)
        checkMark_ = KeyedGlyph(CheckGlyph(scale));
    p.drawPixmap(x - CheckGlyphMargin, y - CheckGlyphMargin, checkMark_);
    // Full button height, moved down by shift, so the centred caption follows the glyph when
    // pressed.
    const QRect textRect(x + glyph + spacing, shift, textWidth, height());
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        // With a button 25 high and a font 13 high the top moves down 5 and the bottom up 6, which
        // leaves a dotted frame just around the text line.
        p.drawRect(textRect.adjusted(-2, (height() - fm.height()) / 2 - 1, 1,
                                     -(height() - fm.height()) / 2));
    }
}

TfrmInfoBox::TfrmInfoBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    // This is the size inside the frame. Placement reckons with 285 by 320, thus 8 and 27 pixels
    // more for frame and title bar.
    setFixedSize(277, 293);
    setFont(SansFont(13, true));
    UseSilverFace(this);

    panMain = new Panel(this, {9, 7, 260, 250}, Silver);
    imgProgrammIcon = new QLabel(panMain);
    imgProgrammIcon->setGeometry(20, 11, 32, 32);
    imgProgrammIcon->setScaledContents(true);
    labProgrammName = MakeLabel(panMain, {75, 9, 170, 16}, SansFont(13, true), Navy);
    // Width 0 is a placeholder: Execute calls adjustSize once the text is set. The number's label
    // starts at 125, which leaves this caption 50 pixels.
    labVersion = MakeLabel(panMain, {75, 31, 0, 13}, SansFont(11, false), Qt::black);
    labVersionsNr = MakeLabel(panMain, {125, 31, 43, 13}, SansFont(11, false), Qt::black);
    bevOben = new TopLineBevel(panMain);
    bevOben->setGeometry(13, 80, 234, 5);

    // The contact block: what the game is, then where its help is.
    labDescription = MakeLabel(panMain, {13, 95, 234, 48}, SansFont(11, false), Qt::black);
    labDescription->setWordWrap(true);
    labHint = MakeLabel(panMain, {13, 150, 234, 48}, SansFont(11, false), Qt::black);
    labHint->setWordWrap(true);

    btnOK = new OkButton(this);
    btnOK->setGeometry(98, 263, 80, 25);
    btnOK->setDefault(true);
    btnOK->setFocus();
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

// The request stays in iLeft and iTop, so a later plain Execute starts from the same place.
void TInfoBoxDlg::ExecuteOver(const QRect& mainOuter) {
    const QPoint at = InfoBoxRequest(mainOuter);
    iLeft = at.x();
    iTop = at.y();
    Execute();
}

void TInfoBoxDlg::Execute() {
    auto* owner = qobject_cast<QWidget*>(parent());
    // The window lives on the stack, new for each call; a parent that is no widget, or none,
    // leaves it without an owner window.
    TfrmInfoBox form(owner ? owner->window() : nullptr);
    form_ = &form;
    // Declared after form, so it is destroyed first: Form() gives null before the window goes,
    // however this function is left.
    struct Reset {
        TfrmInfoBox*& form;
        ~Reset() { form = nullptr; }
    } reset{form_};

    form.setWindowTitle(FensterTitel);
    form.labProgrammName->setText(ProgrammName);
    form.labVersion->setText(Version);
    form.labVersion->adjustSize();
    form.labVersionsNr->setText(VersionsNr);
    form.labDescription->setText(Description);
    form.labHint->setText(Hint);

    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen the box's own size stands in, and InfoBoxPlace then gives 0, 0 for every
    // request.
    const QSize screenSize =
        screen ? screen->geometry().size() : QSize(InfoBoxWidth, InfoBoxHeight);
    MoveOuterTo(&form, InfoBoxPlace({iLeft, iTop}, screenSize));

    form.imgProgrammIcon->setPixmap(
        QPixmap::fromImage(LoadResourcePictureForScreen(assets::MainIconIco)));
    form.exec();
    // Without a window manager the keyboard would stay with nobody once the box is gone.
    if (owner) owner->window()->activateWindow();
}

}  // namespace tovi
