// The main window's component tree, its menu, and the handlers that turn events into game rules.
#include "main_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>

#include <cmath>
#include <type_traits>

#include "accessible_parts.h"
#include "asset_names.h"
#include "best_list_dialog.h"
#include "board_catalogue.h"
#include "dib_image.h"
#include "keyboard_cursor.h"
#include "panel_bevels.h"
#include "placement.h"
#include "ranking.h"
#include "ready_pictures.h"

namespace tovi {
namespace {

constexpr QColor WindowGrey(128, 128, 128);
constexpr QColor CounterRed(255, 0, 0);

// Text ids of the window's own captions.
constexpr int TextMoveCaption = 500, TextSecondSingular = 501, TextSecondsPlural = 502;
constexpr int TextNoEntry = 503;
// Texts read out to screen readers.
constexpr int TextBoardName = 600, TextMove = 601, TextMoves = 602, TextSecond = 603,
              TextSeconds = 604, TextField = 605, TextGapField = 606, TextThumbnail = 607,
              TextCurrentBoard = 608, TextLever = 609, TextLeverShows = 610, TextFrame = 611,
              TextStripPage = 612, TextColours = 620;

// Sized in pixels rather than points, so the text keeps to the fixed 16-pixel-high label
// rectangles whatever the desktop's resolution setting.
QFont LabelFont() {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(13);
    f.setBold(true);
    return f;
}

template <typename Label>
Label* MakeLabel(QWidget* parent, const QRect& geometry, const QColor& colour,
                 Qt::Alignment align) {
    auto* label = new Label(parent);
    label->setGeometry(geometry);
    label->setFont(LabelFont());
    label->setAlignment(align | Qt::AlignTop);
    // Fills the label with its Window colour, the black of the panels, so a label lying over
    // another hides what is beneath it, as lblSekunden does over lblZeit.
    label->setAutoFillBackground(true);
    // The branch is dropped at compile time for CounterLabel, so that class needs no
    // setTextFormat.
    if constexpr (std::is_same_v<Label, QLabel>) label->setTextFormat(Qt::PlainText);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}

// A label whose width follows its text, as the moves caption and the time caption do.
void SetAutoWidthText(QLabel* label, const QString& text) {
    label->setText(text);
    label->resize(label->fontMetrics().horizontalAdvance(text), label->height());
}

}  // namespace

Panel::Panel(QWidget* parent, const QRect& geometry) : QWidget(parent) {
    setGeometry(geometry);
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintPanel(p, rect(), Qt::black);
}

PictureBox::PictureBox(QWidget* parent, const QRect& geometry, PressHandler onPress)
    : QWidget(parent), onPress_(std::move(onPress)) {
    setGeometry(geometry);
    // Promises Qt that a paint covers its whole region, so nothing is erased beforehand; a
    // subclass that leaves pixels unpainted must have this withdrawn, as is done for shpAuswahl.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// One rectangle at a time: a copy clipped to a single rectangle stays a plain blit on this thread,
// where a clip of several rectangles sends the raster engine to its worker threads.
void PictureBox::paintEvent(QPaintEvent* e) {
    if (!picture_) return;
    QPainter p(this);
    const qreal ratio = devicePixelRatioF();
    // With one picture pixel to a widget unit and to a device pixel, the same rectangle serves as
    // source and target.
    if (scale_ == 1 && ratio == 1) {
        for (const QRect& r : e->region()) {
            p.setClipRect(r);
            p.drawImage(r, *picture_, r);
        }
        return;
    }
    // At the picture's own ratio the picture itself, else its scaled copy: device pixel for
    // picture pixel, a copy however the painter reaches the device.
    if (!Scaled()) {
        for (const QRect& r : e->region()) {
            p.setClipRect(r);
            // The source is counted in picture pixels: at scale_ 2 the widget rectangle at (5, 60)
            // of 40 x 40 reads (10, 120) of 80 x 80.
            p.drawImage(
                QRectF(r), *picture_,
                QRectF(r.x() * scale_, r.y() * scale_, r.width() * scale_, r.height() * scale_));
        }
        return;
    }
    // Rounded up, so a fractional ratio keeps the last partial pixel: 53 units at 1.25 are 66.25
    // and give 67 rows.
    const QSize device(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    // scaled_ is a cache, rebuilt when the widget's size or the screen's ratio changes. A new
    // QImage holds undefined pixels, so the whole of it is rescaled before it is shown.
    if (scaled_.size() != device || scaled_.devicePixelRatio() != ratio) {
        scaled_ = QImage(device, QImage::Format_RGB32);
        scaled_.setDevicePixelRatio(ratio);
        Rescale(QRegion(rect()));
    }
    for (const QRect& r : e->region()) {
        // A rectangle's edge may fall inside a device pixel: reach past it, the system's clip
        // keeps the paint to what is to be repainted.
        const QRect reach = r.adjusted(-1, -1, 1, 1);
        p.setClipRect(reach);
        // Qt takes the source rectangle in the image's own pixels, whatever its device pixel
        // ratio, hence the multiplication: at ratio 1.5, x = 10 reads from column 15.
        p.drawImage(QRectF(reach), scaled_,
                    QRectF(reach.x() * ratio, reach.y() * ratio, reach.width() * ratio,
                           reach.height() * ratio));
    }
}

// Whole rows of the device pixels: the smooth scaling steps along a row from its start, so a
// row begun elsewhere could round differently and show a seam.
void PictureBox::Rescale(const QRegion& region) {
    // Before the first scaled paint there is no copy to update; paintEvent then builds it whole
    // from the current picture.
    if (scaled_.isNull() || !picture_) return;
    QPainter p(&scaled_);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF whole(0, 0, width(), height());
    for (const QRect& r : region) {
        p.setClipRect(QRect(0, r.y() - 1, width(), r.height() + 2));
        // The whole picture is drawn and the clip picks the rows, so the mapping from source to
        // target is the same for a part as for the full image.
        p.drawImage(whole, *picture_);
    }
}

// To be called after the image behind picture_ has changed in place. The scaled copy has to be
// brought up to date before repaint, which paints at once, or the old pixels would be shown.
void PictureBox::Refresh(const QRegion& region) {
    if (!Scaled()) {
        repaint(region);
        return;
    }
    // Scaled smoothly, a square's neighbours blend into its edge pixels: those change too.
    QRegion reach;
    for (const QRect& r : region) reach += r.adjusted(-1, -1, 1, 1);
    Rescale(reach);
    repaint(reach);
}

void PictureBox::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    // The base handler is not called, so the press stays accepted and does not travel on to the
    // parent widget. Coordinates are widget units, not picture pixels, at either scale.
    if (onPress_) onPress_(e->button(), pos.x(), pos.y());
}

BoardBox::BoardBox(QWidget* parent, const QRect& geometry, PressHandler onPress, KeyHandler onKey)
    : PictureBox(parent, geometry, std::move(onPress)), onKey_(std::move(onKey)) {
    // It has the keyboard from the start; a click giving focus anew would only slow every press.
    setFocusPolicy(Qt::TabFocus);
}

void BoardBox::SetCursorSquare(const QRect& square) {
    if (square == cursor_) return;
    // Both squares are marked: the old one so that the picture is painted over the rings, the new
    // one so that they appear.
    update(cursor_);
    cursor_ = square;
    update(cursor_);
}

// Black, yellow, yellow, black rings from the square's edge inwards: seen on any ball and wood.
void BoardBox::paintEvent(QPaintEvent* e) {
    // The rings go on the widget, over the picture and not into it, so hiding the cursor takes no
    // more than a repaint.
    PictureBox::paintEvent(e);
    if (cursor_.isEmpty()) return;
    QPainter p(this);
    const QColor rings[] = {Qt::black, QColor(255, 255, 0), QColor(255, 255, 0), Qt::black};
    QRect r = cursor_;
    for (const QColor& c : rings) {
        p.fillRect(r.x(), r.y(), r.width(), 1, c);
        p.fillRect(r.x(), r.bottom(), r.width(), 1, c);
        p.fillRect(r.x(), r.y(), 1, r.height(), c);
        p.fillRect(r.right(), r.y(), 1, r.height(), c);
        r.adjust(1, 1, -1, -1);
    }
}

void BoardBox::keyPressEvent(QKeyEvent* e) {
    // Combinations with Ctrl, Alt or the logo key belong to the menus and the desktop.
    const bool plain =
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // onKey_ returns whether it used the key; the rest go to QWidget's handler, which ignores them
    // so that they travel on to the parent.
    if (plain && onKey_ && onKey_(e->key()))
        e->accept();
    else
        PictureBox::keyPressEvent(e);
}

void SelectionFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QColor(255, 255, 0));
    // A one-pixel outline reaches one pixel beyond the size given to drawRect; without the
    // subtraction the right and bottom edges would fall outside the widget.
    p.drawRect(0, 0, width() - 1, height() - 1);
}

// Members are initialised in the order the class declares them, so pictureScale_ has to be
// declared ahead of renderer_ and the two strips, which are built from it.
TfrmMain::TfrmMain(MainWindowServices services, FieldRandom& random)
    : services_(std::move(services)),
      random_(random),
      pictureScale_(ScreenPictureScale()),
      renderer_(pictureScale_),
      auswahl1_(pictureScale_ == 2 ? ready::Strip2x(0) : ready::Strip(0)),
      auswahl2_(pictureScale_ == 2 ? ready::Strip2x(1) : ready::Strip(1)) {
    // From here on text holds a callable and is called unchecked; the other services may be empty
    // and are tested before each call.
    if (!services_.text) services_.text = [](int) { return QString(); };
    setWindowTitle(QStringLiteral("Tovi"));
    QIcon icon(QPixmap::fromImage(LoadResourcePicture(assets::MainIconIco)));
    if (pictureScale_ == 2)
        icon.addPixmap(QPixmap::fromImage(LoadResourcePictureForScreen(assets::MainIconIco)));
    setWindowIcon(icon);
    // Fixed size and no maximise: the window menu then offers neither Size nor Restore.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The order matters: Retranslate writes into the labels BuildComponents makes and the actions
    // SetupActions collects.
    BuildComponents();
    SetupActions();
    Retranslate();
    tmrUhr.setInterval(1000);
    connect(&tmrUhr, &QTimer::timeout, this, &TfrmMain::tmrUhrTimer);

    // The layout has to settle the window's size first, since centring works from the final size.
    layout()->activate();
    CentreOuterOnScreen(this);
    // Installed on the application, not on this window, so that eventFilter also sees the other
    // windows being activated.
    qApp->installEventFilter(this);
}

void TfrmMain::BuildComponents() {
    auto* client = new QWidget(this);
    client->setFixedSize(440, 526);
    client->setAutoFillBackground(true);
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, WindowGrey);
    client->setPalette(pal);
    setCentralWidget(client);
    menuBar()->setNativeMenuBar(false);
    // Fixes the window at the layout's size hint: the 440 x 526 client plus the menu bar above it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    auto* pnlSpielfeld = new Panel(client, {5, 5, 430, 488});
    // A mouse press puts the keyboard cursor away, so mouse play shows the board as composed.
    ptbSpielfeld = new BoardBox(
        pnlSpielfeld, {5, 60, 420, 420},
        [this](Qt::MouseButton b, int x, int y) {
            SetCursorShown(false);
            ptbSpielfeldMouseDown(b, x, y);
        },
        [this](int key) { return ptbSpielfeldKeyDown(key); });
    // The box is given the address of the renderer's image, so renderer_ can compose into it and
    // Refresh alone brings the result to the screen.
    ptbSpielfeld->SetPicture(&renderer_.Kopie(), pictureScale_);
    ptbSpielfeld->setCursor(Qt::ArrowCursor);
    auto onStrip = [this](Qt::MouseButton, int x, int) { imgAuswahlMouseDown(x); };
    imgAuswahl1 = new PictureBox(pnlSpielfeld, {5, 6, 420, 53}, onStrip);
    imgAuswahl1->SetPicture(&auswahl1_, pictureScale_);
    // It lies over imgAuswahl1 in the same rectangle and covers it when visible, so turning the
    // page shows or hides this strip alone.
    imgAuswahl2 = new PictureBox(pnlSpielfeld, {5, 6, 420, 53}, onStrip);
    imgAuswahl2->SetPicture(&auswahl2_, pictureScale_);
    imgAuswahl2->hide();
    // Starts on board 1: the strips begin at (5, 6) in the panel and the first thumbnail lies 5
    // further in both ways, at (10, 11).
    shpAuswahl = new SelectionFrame(pnlSpielfeld, {10, 11, 43, 44},
                                    [this](Qt::MouseButton, int, int) { shpAuswahlMouseDown(); });
    // Only the outline is painted, so what lies beneath the frame has to be drawn first.
    shpAuswahl->setAttribute(Qt::WA_OpaquePaintEvent, false);

    // Neighbouring panels overlap by two pixels, the depth of both bevels: pnlSpielfeld ends at 5
    // + 488 = 493 where this one begins at 491, and this one ends at 221 where pnlZeit begins at
    // 219.
    auto* pnlZuege = new Panel(client, {5, 491, 216, 30});
    lblZugNummer = MakeLabel<QLabel>(pnlZuege, {44, 7, 55, 16}, Qt::white, Qt::AlignLeft);
    lblZugNr = MakeLabel<CounterLabel>(pnlZuege, {132, 7, 29, 16}, CounterRed, Qt::AlignRight);
    auto* pnlZeit = new Panel(client, {219, 491, 216, 30});
    lblZeit = MakeLabel<QLabel>(pnlZeit, {28, 7, 160, 16}, Qt::white, Qt::AlignLeft);
    // Lies over the blank stretch in the middle of lblZeit's caption, so it has to stay above that
    // label.
    lblSekunden = MakeLabel<CounterLabel>(pnlZeit, {73, 7, 33, 16}, CounterRed, Qt::AlignRight);

    // Design captions, until the first activation puts the texts of the stored language in place.
    SetAutoWidthText(lblZugNummer, QStringLiteral("Zug Nr.:"));
    lblZugNr->setText(QStringLiteral("0"));
    SetAutoWidthText(lblZeit, QStringLiteral("Zeit :              Sekunden"));
    lblSekunden->setText(QStringLiteral("0"));

    // The board has the keyboard at start; the window gives it back whenever it is active again.
    ptbSpielfeld->setFocus();
    // Window-wide, so they work while the solved board is disabled; not on the menu items, whose
    // look stays as it is.
    auto shortcut = [this](int key, auto handler) {
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, handler);
    };
    shortcut(Qt::Key_PageUp, [this] { ChooseNextBoard(-1); });
    shortcut(Qt::Key_PageDown, [this] { ChooseNextBoard(1); });
    shortcut(Qt::Key_F2, [this] { shpAuswahlMouseDown(); });
    BuildAccessibleParts();
}

// Puts empty child widgets over parts that are merely painted in the strips, so that a screen
// reader finds each thumbnail and lever as a part of its own. Names and descriptions are functions
// that read the current state and language when called, so a change needs only an announcement.
void TfrmMain::BuildAccessibleParts() {
    for (int n = 1; n <= BoardCount; ++n) {
        auto* spot = new QWidget(n <= 9 ? imgAuswahl1 : imgAuswahl2);
        spot->setGeometry(BoardCatalogue::StripOffset(n), 5, 43, 43);
        // Presses pass through to the strip below, whose handler works out the board from x.
        spot->setAttribute(Qt::WA_TransparentForMouseEvents);
        ExposeAccessible(spot, {.role = QAccessible::RadioButton,
                                .name = [this, n] { return services_.text(TextThumbnail).arg(n); },
                                .description =
                                    [this, n] {
                                        return n == currentBoard_ ? services_.text(TextCurrentBoard)
                                                                  : QString();
                                    },
                                .checked = [this, n] { return n == currentBoard_; },
                                .press = [this, n] { ChooseBoard(n); }});
        thumbnails_[n - 1] = spot;
    }
    for (int page : {0, 1}) {
        const int shown = page == 0 ? 1 : 10;
        ExposeAccessible(page == 0 ? imgAuswahl1 : imgAuswahl2,
                         {.role = QAccessible::Grouping, .name = [this, shown] {
                              return services_.text(TextStripPage)
                                  .arg(QString::number(shown), QString::number(shown + 8));
                          }});
        auto* lever = new QWidget(page == 0 ? imgAuswahl1 : imgAuswahl2);
        // Covers x from 392 to 415, the range imgAuswahlMouseDown treats as the lever; the two
        // must change together.
        lever->setGeometry(392, 0, 24, 53);
        lever->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The boards the lever leads to, not those of its own page: on page 0 it announces 10 to
        // 18, on page 1 it announces 1 to 9.
        const int first = page == 0 ? 10 : 1;
        // The press hands over x = 400, a point inside the lever's range, and so takes the same
        // path as a click.
        ExposeAccessible(lever, {.role = QAccessible::Button,
                                 .name = [this] { return services_.text(TextLever); },
                                 .description =
                                     [this, first] {
                                         return services_.text(TextLeverShows)
                                             .arg(QString::number(first),
                                                  QString::number(first + 8));
                                     },
                                 .press = [this] { imgAuswahlMouseDown(400); }});
        levers_[page] = lever;
    }
    ExposeAccessible(shpAuswahl, {.role = QAccessible::Button,
                                  .name = [this] { return services_.text(TextFrame); },
                                  .press = [this] { shpAuswahlMouseDown(); }});
    ExposeAccessible(ptbSpielfeld, {.role = QAccessible::Canvas,
                                    .name = [this] { return BoardName(); },
                                    .description = [this] { return FieldDescription(); }});
    ExposeAccessible(lblZugNr, {.role = QAccessible::StaticText,
                                .name = [this] { return MovesText(game_.Moves()); }});
    ExposeAccessible(lblSekunden, {.role = QAccessible::StaticText,
                                   .name = [this] { return SecondsText(game_.Seconds()); }});
}

QString TfrmMain::MovesText(unsigned moves) const {
    // Zero takes the plural, like any count but 1.
    return services_.text(moves == 1 ? TextMove : TextMoves).arg(moves);
}

QString TfrmMain::SecondsText(unsigned seconds) const {
    return services_.text(seconds == 1 ? TextSecond : TextSeconds).arg(seconds);
}

QString TfrmMain::BoardName() const {
    return services_.text(TextBoardName)
        .arg(QString::number(currentBoard_), MovesText(game_.Moves()),
             SecondsText(game_.Seconds()));
}

// Colours are numbers added to TextColours: colour 3 is text 623. A ball of 0 marks the gap, which
// has only a ring to name. Fields count from 0 inside and from 1 when read out.
QString TfrmMain::FieldDescription() const {
    const Puzzle& p = game_.CurrentPuzzle();
    const int ball = p.Balls[cursorField_], ring = p.Rings[cursorField_];
    const QString field = QString::number(cursorField_ + 1);
    const QString ringColour = services_.text(TextColours + ring);
    if (ball == 0) return services_.text(TextGapField).arg(field, ringColour);
    return services_.text(TextField).arg(field, services_.text(TextColours + ball), ringColour);
}

void TfrmMain::AnnounceAll() {
    for (QWidget* w : thumbnails_) {
        AnnounceName(w);
        AnnounceDescription(w);
    }
    for (QWidget* w : levers_) {
        AnnounceName(w);
        AnnounceDescription(w);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{imgAuswahl1, imgAuswahl2, shpAuswahl,
                                                      lblZugNr, lblSekunden})
        AnnounceName(w);
    AnnounceName(ptbSpielfeld);
    AnnounceDescription(ptbSpielfeld);
}

// Hiding passes an empty square but leaves cursorField_ alone, so the cursor comes back on the
// field it left.
void TfrmMain::SetCursorShown(bool shown) {
    cursorShown_ = shown;
    if (!shown) {
        ptbSpielfeld->SetCursorSquare({});
        return;
    }
    // The square is worked out afresh, so calling this with true again also moves it after a
    // change of field or board.
    const Point o = BoardCatalogue::FieldOrigin(currentBoard_, cursorField_);
    ptbSpielfeld->SetCursorSquare({o.x, o.y, BallSize, BallSize});
}

// Returns whether the key was used. While the cursor is hidden, a first key only shows it; from
// the next key on, arrows move it and Space or Enter presses the field.
bool TfrmMain::ptbSpielfeldKeyDown(int key) {
    CursorStep step;
    switch (key) {
        case Qt::Key_Left:
            step = CursorStep::Left;
            break;
        case Qt::Key_Right:
            step = CursorStep::Right;
            break;
        case Qt::Key_Up:
            step = CursorStep::Up;
            break;
        case Qt::Key_Down:
            step = CursorStep::Down;
            break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!cursorShown_) {
                SetCursorShown(true);
            } else {
                // The very press the mouse would make on the field's centre.
                const Point c = FieldCentre(currentBoard_, cursorField_);
                ptbSpielfeldMouseDown(Qt::LeftButton, c.x, c.y);
            }
            return true;
        default:
            return false;
    }
    if (cursorShown_) cursorField_ = NearestField(currentBoard_, cursorField_, step);
    SetCursorShown(true);
    AnnounceDescription(ptbSpielfeld);
    return true;
}

void TfrmMain::SetupActions() {
    // actions_ is indexed by MenuItem value and filled by keep, which also pairs each action with
    // its text id; the captions stay empty until Retranslate runs through those pairs.
    actions_.assign(MenuItemCount, nullptr);
    auto keep = [this](MenuItem item, QAction* action, int textId) {
        actions_[static_cast<int>(item)] = action;
        actionTextIds_.emplace_back(action, textId);
    };
    auto menu = [&](MenuItem item, int textId, QMenu* parent) {
        QMenu* m = parent ? parent->addMenu(QString()) : menuBar()->addMenu(QString());
        keep(item, m->menuAction(), textId);
        return m;
    };
    auto entry = [&](MenuItem item, int textId, QMenu* parent) {
        keep(item, parent->addAction(QString()), textId);
    };

    QMenu* spiel = menu(MenuItem::Spiel, 0, nullptr);
    entry(MenuItem::NeuesSpiel, 1, spiel);
    entry(MenuItem::Bestenliste, 2, spiel);
    spiel->addSeparator();
    entry(MenuItem::Beenden, 19, spiel);
    QMenu* optionen = menu(MenuItem::Optionen, 20, nullptr);
    entry(MenuItem::Ton, 25, optionen);
    entry(MenuItem::Musik, 26, optionen);
    optionen->addSeparator();
    QMenu* sprache = menu(MenuItem::Sprache, 30, optionen);
    entry(MenuItem::Deutsch, 31, sprache);
    entry(MenuItem::English, 32, sprache);
    QMenu* progInfos = menu(MenuItem::ProgInfos, 50, nullptr);
    entry(MenuItem::Hilfe, 51, progInfos);
    progInfos->addSeparator();
    entry(MenuItem::Info, 52, progInfos);

    Action(MenuItem::Ton)->setCheckable(true);
    Action(MenuItem::Musik)->setVisible(false);
    // Exclusive by Qt's default: checking one language unchecks the other.
    auto* languages = new QActionGroup(this);
    for (MenuItem m : {MenuItem::Deutsch, MenuItem::English}) {
        Action(m)->setCheckable(true);
        languages->addAction(Action(m));
    }
    // The data is the language offset that goes to setLanguage and that CheckLanguageItem
    // compares: 0 for Deutsch, 1000 for English.
    Action(MenuItem::Deutsch)->setData(0);
    Action(MenuItem::English)->setData(1000);
    Action(MenuItem::Deutsch)->setChecked(true);
    Action(MenuItem::Hilfe)->setShortcut(QKeySequence(Qt::Key_F1));

    // Qt emits triggered for a user's choice but not for setChecked, so setting a check mark in
    // code calls none of these handlers.
    connect(Action(MenuItem::NeuesSpiel), &QAction::triggered, this, &TfrmMain::mnuNeuesSpielClick);
    connect(Action(MenuItem::Bestenliste), &QAction::triggered, this,
            &TfrmMain::mnuBestenlisteClick);
    for (MenuItem m : {MenuItem::Deutsch, MenuItem::English})
        connect(Action(m), &QAction::triggered, this,
                [this, m] { mnuSprachAuswahlClick(Action(m)); });
    connect(Action(MenuItem::Beenden), &QAction::triggered, this, &TfrmMain::mnuBeendenClick);
    connect(Action(MenuItem::Ton), &QAction::triggered, this, &TfrmMain::mnuTonClick);
    connect(Action(MenuItem::Hilfe), &QAction::triggered, this, &TfrmMain::mnuHilfeClick);
    connect(Action(MenuItem::Info), &QAction::triggered, this, &TfrmMain::mnuInfoClick);
}

void TfrmMain::Retranslate() {
    for (auto& [action, id] : actionTextIds_) action->setText(services_.text(id));
    SetAutoWidthText(lblZugNummer, services_.text(TextMoveCaption));
    timeLabelSingular_ = services_.text(TextSecondSingular);
    timeLabelPlural_ = services_.text(TextSecondsPlural);
    // The language can change in mid-game, so the caption is chosen by the seconds already
    // counted.
    SetAutoWidthText(lblZeit, game_.Seconds() == 1 ? timeLabelSingular_ : timeLabelPlural_);
    // Keeps the count above the caption, whose filled background would otherwise cover it.
    lblSekunden->raise();
    // Every activation lands here: only a new language is worth saying again.
    if (services_.text(TextBoardName) != announcedLanguage_) {
        announcedLanguage_ = services_.text(TextBoardName);
        AnnounceAll();
    }
}

void TfrmMain::mnuSprachAuswahlClick(QAction* sender) {
    sender->setChecked(true);
    if (services_.setLanguage) services_.setLanguage(sender->data().toInt());
}

void TfrmMain::CheckLanguageItem(int languageOffset) {
    if (languageOffset == 0) Action(MenuItem::Deutsch)->setChecked(true);
    if (languageOffset == 1000) Action(MenuItem::English)->setChecked(true);
}

// The constructor deals no game; this starts one on board 1, where BuildComponents has put the
// frame.
void TfrmMain::FormCreate() {
    currentBoard_ = 1;
    mnuNeuesSpielClick();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* e) {
    // The application's filter also gets the events of objects that are not widgets, native
    // windows among them; the cast below is valid only after this test.
    if (e->type() == QEvent::WindowActivate && watched->isWidgetType()) {
        const auto* w = static_cast<const QWidget*>(watched);
        // Menus and tooltips are part of this window, not windows of their own.
        const Qt::WindowType type = w->windowType();
        if (w->isWindow() && type != Qt::Popup && type != Qt::ToolTip) {
            // activation_ is told of both kinds of window and decides which return to the main
            // window is signalled as an activation.
            if (w != this)
                activation_.OwnWindowActivated();
            else if (activation_.MainWindowActivated())
                emit activated();
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

// No confirmation: a game in progress is simply dropped, and nothing is saved at exit.
void TfrmMain::mnuBeendenClick() {
    close();
}

// The check mark is the switch; the checkable action has inverted it before this runs.
void TfrmMain::mnuTonClick() {
    if (services_.soundSwitched) services_.soundSwitched(SoundSwitchOn());
}

void TfrmMain::mnuHilfeClick() {
    if (services_.showHelp) services_.showHelp(helpFile_);
}

void TfrmMain::mnuInfoClick() {
    if (services_.showInfo) services_.showInfo(OuterGeometry(this));
}

void TfrmMain::PlaySoundEffect(const char* file) {
    if (services_.playSound) services_.playSound(file);
}

void TfrmMain::ShowCounters() {
    lblZugNr->setText(QString::number(game_.Moves()));
    lblSekunden->setText(QString::number(game_.Seconds()));
}

// Menu, thumbnails, lever, frame and keys all come here for a new game, with currentBoard_ already
// set. The old game's clock stops and its counts are cleared before anything is drawn; the clock
// starts again only when a press reports it.
void TfrmMain::mnuNeuesSpielClick() {
    if (frmBestenListe_) frmBestenListe_->SetNewEntryPending(false);
    tmrUhr.stop();
    game_.Reset();
    ShowCounters();
    SetAutoWidthText(lblZeit, timeLabelPlural_);
    // Has to come before setFocus, as a disabled widget cannot take the keyboard.
    ptbSpielfeld->setEnabled(true);
    // Disabling the solved board took the keyboard from it.
    ptbSpielfeld->setFocus();
    // The picture is built in layers: the background wipes out the old board, the board's image
    // goes on top, and ZeigeKugeln adds the balls once they are dealt.
    renderer_.DrawBackground();
    QString error;
    if (!renderer_.LoadBoardImage(currentBoard_, &error)) {
        // The board shows the background alone; no puzzle is dealt on a board we cannot draw.
        ptbSpielfeld->Refresh(ptbSpielfeld->rect());
        if (services_.reportError) services_.reportError(error);
        return;
    }
    game_.Shuffle(currentBoard_, random_);
    ZeigeKugeln();
    if (pictureScale_ == 1) ready::ReleaseBoardRows();
    // The cursor keeps its place, on the new board's field of the same number.
    if (cursorShown_) SetCursorShown(true);
    for (QWidget* w : std::initializer_list<QWidget*>{ptbSpielfeld, lblZugNr, lblSekunden})
        AnnounceName(w);
    AnnounceDescription(ptbSpielfeld);
}

void TfrmMain::ZeigeKugeln() {
    renderer_.ZeigeKugeln(currentBoard_, game_.CurrentPuzzle());
    ptbSpielfeld->Refresh(ptbSpielfeld->rect());
}

void TfrmMain::ZeigeKugeln(int fieldA, int fieldB) {
    renderer_.ZeigeKugeln(currentBoard_, game_.CurrentPuzzle(), fieldA, fieldB);
    QRegion changed;
    for (int f : {fieldA, fieldB}) {
        const Point o = BoardCatalogue::FieldOrigin(currentBoard_, f);
        changed += QRect(o.x, o.y, BallSize, BallSize);
    }
    ptbSpielfeld->Refresh(changed);
}

void TfrmMain::ptbSpielfeldMouseDown(Qt::MouseButton button, int x, int y) {
    // Read before Press, because a move makes the pressed field the new gap and the old one would
    // be lost; the redraw needs both.
    const int gapBefore = game_.CurrentPuzzle().GapField;
    const PressOutcome out = game_.Press(button == Qt::LeftButton, x, y);
    // Tested apart from the kind of press, so the clock starts whatever else the press did.
    if (out.clockStarted) tmrUhr.start();
    if (out.kind == PressKind::Refused) PlaySoundEffect("ton2.wav");
    if (out.kind != PressKind::Moved) return;
    PlaySoundEffect("ton1.wav");
    lblZugNr->setText(QString::number(game_.Moves()));
    ZeigeKugeln(gapBefore, out.field);
    AnnounceName(lblZugNr);
    AnnounceName(ptbSpielfeld);
    AnnounceDescription(ptbSpielfeld);
    // Comes last, so the final move is counted, drawn and read out before a result dialog can open
    // and hold up this call.
    if (out.solved) FinishPuzzle();
}

void TfrmMain::FinishPuzzle() {
    // The result may lead to a modal dialog, whose event loop would go on delivering ticks, so the
    // clock is stopped before the result is handed over. The board stays disabled until
    // mnuNeuesSpielClick enables it again.
    tmrUhr.stop();
    ptbSpielfeld->setEnabled(false);
    const Result result = game_.FinishPuzzle();
    if (services_.submitResult) services_.submitResult(result);
}

void TfrmMain::tmrUhrTimer() {
    // Tick answers with the caption to switch to; anything other than Singular or Plural leaves
    // lblZeit as it is.
    const TimeCaption caption = game_.Tick();
    lblSekunden->setText(QString::number(game_.Seconds()));
    if (caption == TimeCaption::Singular) SetAutoWidthText(lblZeit, timeLabelSingular_);
    if (caption == TimeCaption::Plural) SetAutoWidthText(lblZeit, timeLabelPlural_);
    // A screen reader hears the clock every ten seconds, not at every tick.
    if (game_.Seconds() % 10 == 0) {
        AnnounceName(lblSekunden);
        AnnounceName(ptbSpielfeld);
    }
}

void TfrmMain::PlaceFrame() {
    // The strip begins at x = 5 in the panel, hence the 5 added to the offset within the strip.
    shpAuswahl->move(BoardCatalogue::StripOffset(currentBoard_) + 5, 11);
    // The board that lost the frame and the one that gained it: framedBoard_ still holds the
    // former and is updated only afterwards.
    for (int n : {framedBoard_, currentBoard_}) {
        AnnounceChecked(Thumbnail(n));
        AnnounceDescription(Thumbnail(n));
    }
    framedBoard_ = currentBoard_;
}

// The lever's own steps: its sound before anything changes, then the other page.
void TfrmMain::FlipPage() {
    PlaySoundEffect("ton3.wav");
    // stripPage_ is 0 or 9, the number of boards before the page shown, so it can be added
    // straight to a thumbnail's place. Setting currentBoard_ to match is left to the caller.
    stripPage_ = stripPage_ == 0 ? 9 : 0;
    imgAuswahl2->setVisible(stripPage_ == 9);
    shpAuswahl->raise();
}

void TfrmMain::ChooseBoard(int board) {
    // Flips only if board lies on the other page: with boards 1 to 9 shown, board 10 calls for 9
    // and finds 0.
    if ((board > 9 ? 9 : 0) != stripPage_) FlipPage();
    currentBoard_ = board;
    PlaceFrame();
    mnuNeuesSpielClick();
}

void TfrmMain::ChooseNextBoard(int step) {
    // Wraps round at both ends. BoardCount is added because % of a negative number is not positive
    // in C++: from board 1 a step of -1 gives (0 - 1 + BoardCount) % BoardCount + 1, the last
    // board.
    ChooseBoard((currentBoard_ - 1 + step + BoardCount) % BoardCount + 1);
}

void TfrmMain::imgAuswahlMouseDown(int x) {
    if (5 < x && x < 392) {
        // Thumbnails are 43 wide from x = 5: x = 100 gives 95 / 43 = 2, so board 3 on the first
        // page and 12 on the second. The bound x < 392 keeps the quotient at 8 or less, as 386 /
        // 43 is 8.
        currentBoard_ = (x - 5) / 43 + 1 + stripPage_;
        PlaceFrame();
        mnuNeuesSpielClick();
    } else if (391 < x && x < 416) {
        FlipPage();
        // FlipPage has already changed stripPage_, so this tests the new page and keeps the same
        // place on it: 3 becomes 12, and 12 becomes 3 again.
        currentBoard_ += stripPage_ == 9 ? 9 : -9;
        PlaceFrame();
        mnuNeuesSpielClick();
    }
}

// The frame lies over the current board's thumbnail and takes its presses, so a press there deals
// the same board anew.
void TfrmMain::shpAuswahlMouseDown() {
    mnuNeuesSpielClick();
}

void TfrmMain::mnuBestenlisteClick() {
    if (!frmBestenListe_) return;
    // The board's thumbnail in the strip page that shows it; the clock keeps running.
    const QImage& strip = StripPicture(stripPage_);
    const int k = pictureScale_;
    // Cut in picture pixels: at k = 2 it is 86 x 86 from row 10, and the ratio set below makes it
    // 43 x 43 units again.
    QImage icon = strip.copy(BoardCatalogue::StripOffset(currentBoard_) * k, 5 * k, 43 * k, 43 * k);
    icon.setDevicePixelRatio(k);
    frmBestenListe_->SetCurrentBoard(currentBoard_, icon);
    MoveOuterTo(frmBestenListe_, OuterGeometry(this).topLeft() + QPoint(53, 150));
    // Returns only when the dialog is closed, which SubmitResult relies on.
    frmBestenListe_->exec();
}

void TfrmMain::SubmitResult(Result result) {
    if (!frmBestenListe_) return;
    BestList& list = frmBestenListe_->List();
    // Judged against currentBoard_, so the board must not change between solving it and this call.
    if (ResultQualifies(list, currentBoard_, result.moves, result.seconds)) {
        PlaySoundEffect("ton4.wav");
        // The flag and the result have to be in place before the dialog opens. Once it has closed,
        // the flag is taken back, so a later opening from the menu starts without it.
        frmBestenListe_->SetNewEntryPending(true);
        list.SetPendingResult(result.moves, result.seconds);
        mnuBestenlisteClick();
        frmBestenListe_->SetNewEntryPending(false);
    } else {
        PlaySoundEffect("ton5.wav");
        const QPoint at = OuterGeometry(this).topLeft() + QPoint(95, 250);
        if (services_.informAt) services_.informAt(services_.text(TextNoEntry), at.x(), at.y());
    }
}

}  // namespace tovi
