// The main window's component tree, its menu, and the handlers that turn events into game rules.
#include "main_window.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <type_traits>

#include "accessible_parts.h"
#include "asset_names.h"
#include "best_list_dialog.h"
#include "board_catalogue.h"
#include "dib_image.h"
#include "fonts.h"
#include "keyboard_cursor.h"
#include "labels.h"
#include "text_ids.h"
#include "panel_bevels.h"
#include "placement.h"
#include "ranking.h"
#include "ready_pictures.h"
#include "screen_pictures.h"

namespace tovi {
namespace {

constexpr QColor WindowGrey(128, 128, 128);
constexpr QColor CounterRed(255, 0, 0);

// The strip in the board panel: its thumbnails stand ThumbnailTop below its top, each at its
// board's strip offset; presses between the thumbnails' ends choose one, the lever flips pages.
constexpr QRect StripRect(5, 6, 420, 53);
constexpr int ThumbnailTop = 5, ThumbnailSize = 43;
constexpr int ThumbnailsLeft = 5, ThumbnailsEnd = 392, LeverLeft = 391, LeverEnd = 416;

// The arrow keys and the way each moves the keyboard cursor.
struct ArrowStep {
    int key;
    CursorStep step;
};
constexpr ArrowStep ArrowSteps[] = {{Qt::Key_Left, CursorStep::Left},
                                    {Qt::Key_Right, CursorStep::Right},
                                    {Qt::Key_Up, CursorStep::Up},
                                    {Qt::Key_Down, CursorStep::Down}};

// The counters' captions and digits, on black.
template <typename Label>
Label* BlackLabel(QWidget* parent, const QRect& geometry, const QColor& colour,
                  Qt::Alignment align) {
    auto* label = MakeLabel<Label>(parent, geometry, SansFont(13, true), colour, align);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, Qt::black);
    label->setPalette(p);
    return label;
}

// A label whose width follows its text, as the moves caption and the time caption do.
void SetAutoWidthText(QLabel* label, const QString& text) {
    label->setText(text);
    label->resize(label->fontMetrics().horizontalAdvance(text), label->height());
}

}  // namespace

TfrmMain::TfrmMain(MainWindowServices services, FieldRandom& random)
    : services_(std::move(services)),
      random_(random),
      pictureScale_(ScreenPictureScale()),
      renderer_(pictureScale_) {
    if (!services_.text) services_.text = [](int) { return QString(); };
    setWindowTitle(QStringLiteral("Tovi"));
    // Its other sizes follow once the first showing is painted (AddIconSizes).
    setWindowIcon(QPixmap::fromImage(LoadResourcePicture(assets::MainIconIco).ValueOr(QImage())));
    // Fixed size and no maximise: the window menu then offers neither Size nor Restore.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    BuildComponents();
    // Taken after the window's making, which the game's start unpacks the pictures of twice the
    // size beside (ready::Prepare2x); made without it, each is unpacked at its first use.
    firstStrip_ = pictureScale_ == 2 ? ready::Strip2x(0) : ready::Strip(0);
    SetupActions();
    Retranslate();
    tmrUhr.setInterval(1000);
    connect(&tmrUhr, &QTimer::timeout, this, &TfrmMain::tmrUhrTimer);

    layout()->activate();
    CentreOuterOnScreen(this);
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
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    const QRect boardPanel(5, 5, 430, 488);
    auto* pnlSpielfeld = new Panel(client, boardPanel);
    // A mouse press puts the keyboard cursor away, so mouse play shows the board as composed.
    // Over the panel, not in it: a press and a repaint then pass one parent less.
    ptbSpielfeld = new BoardBox(
        client, QRect(5, 60, 420, 420).translated(boardPanel.topLeft()),
        [this](Qt::MouseButton b, int x, int y) {
            const bool hadCursor = cursorShown_;
            SetCursorShown(false);
            // The keyboard's place is the board again, so the next key's field is news again.
            if (hadCursor) {
                AnnounceFocus(ptbSpielfeld);
                cursorFieldFocused_ = false;
            }
            ptbSpielfeldMouseDown(b, x, y);
        },
        [this](int key) { return BoardKeyDown(key); });
    ptbSpielfeld->SetPicture(&renderer_.Picture(), pictureScale_);
    ptbSpielfeld->setCursor(Qt::ArrowCursor);
    auto onStrip = [this](Qt::MouseButton, int x, int) { imgAuswahlMouseDown(x); };
    imgAuswahl1 = new PictureBox(pnlSpielfeld, StripRect, onStrip);
    imgAuswahl1->SetPicture(&firstStrip_, pictureScale_);
    imgAuswahl2 = new PictureBox(pnlSpielfeld, StripRect, onStrip);
    imgAuswahl2->SetPicture(&secondStrip_, pictureScale_);
    imgAuswahl2->hide();
    // Around board 1's thumbnail, a pixel taller than it.
    const QRect frame(StripRect.x() + BoardCatalogue::StripOffset(1), StripRect.y() + ThumbnailTop,
                      ThumbnailSize, ThumbnailSize + 1);
    shpAuswahl = new SelectionFrame(pnlSpielfeld, frame,
                                    [this](Qt::MouseButton, int, int) { shpAuswahlMouseDown(); });

    auto* pnlZuege = new Panel(client, {5, 491, 216, 30});
    lblZugNummer = BlackLabel<QLabel>(pnlZuege, {44, 7, 55, 16}, Qt::white, Qt::AlignLeft);
    lblZugNr = BlackLabel<QLabel>(pnlZuege, {132, 7, 29, 16}, CounterRed, Qt::AlignRight);
    auto* pnlZeit = new Panel(client, {219, 491, 216, 30});
    lblZeit = BlackLabel<QLabel>(pnlZeit, {28, 7, 160, 16}, Qt::white, Qt::AlignLeft);
    lblSekunden = BlackLabel<QLabel>(pnlZeit, {73, 7, 33, 16}, CounterRed, Qt::AlignRight);

    // Design captions, until the first activation puts the texts of the stored language in place.
    SetAutoWidthText(lblZugNummer, QStringLiteral("Zug Nr.:"));
    lblZugNr->setText(QStringLiteral("0"));
    SetAutoWidthText(lblZeit, QStringLiteral("Zeit :              Sekunden"));
    lblSekunden->setText(QStringLiteral("0"));

    // The board has the keyboard at start; the window gives it back whenever it is active again.
    ptbSpielfeld->setFocus();
    // Window-wide, so they work while the solved board is disabled; not on the menu items, whose
    // look stays as it is.
    auto shortcut = [this](QKeySequence keys, auto handler) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, handler);
    };
    shortcut(Qt::Key_PageUp, [this] { ChooseNextBoard(-1); });
    shortcut(Qt::Key_PageDown, [this] { ChooseNextBoard(1); });
    shortcut(Qt::Key_F2, [this] { shpAuswahlMouseDown(); });
    // The desktop's keys for a new game and for quitting, as Spiel > Neues Spiel and > Beenden.
    shortcut(Qt::CTRL | Qt::Key_N, [this] { mnuNeuesSpielClick(); });
    shortcut(Qt::CTRL | Qt::Key_Q, [this] { mnuBeendenClick(); });
    BuildAccessibleParts();
}

void TfrmMain::BuildAccessibleParts() {
    spokenMessages_ = std::make_unique<SpokenMessages>(centralWidget());
    for (int n = 1; n <= BoardCount; ++n) {
        auto* spot = new QWidget(n <= 9 ? imgAuswahl1 : imgAuswahl2);
        spot->setGeometry(BoardCatalogue::StripOffset(n), ThumbnailTop, ThumbnailSize,
                          ThumbnailSize);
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
    for (int page : {0, 9}) {
        const int shown = page + 1;
        ExposeAccessible(page == 0 ? imgAuswahl1 : imgAuswahl2,
                         {.role = QAccessible::Grouping, .name = [this, shown] {
                              return services_.text(TextStripPage)
                                  .arg(QString::number(shown), QString::number(shown + 8));
                          }});
        auto* lever = new QWidget(page == 0 ? imgAuswahl1 : imgAuswahl2);
        lever->setGeometry(392, 0, 24, 53);
        lever->setAttribute(Qt::WA_TransparentForMouseEvents);
        const int first = page == 0 ? 10 : 1;
        ExposeAccessible(lever, {.role = QAccessible::Button,
                                 .name = [this] { return services_.text(TextLever); },
                                 .description =
                                     [this, first] {
                                         return services_.text(TextLeverShows)
                                             .arg(QString::number(first),
                                                  QString::number(first + 8));
                                     },
                                 .press = [this] { imgAuswahlMouseDown(400); }});
        levers_[page == 0 ? 0 : 1] = lever;
    }
    ExposeAccessible(shpAuswahl, {.role = QAccessible::Button,
                                  .name = [this] { return services_.text(TextFrame); },
                                  .press = [this] { shpAuswahlMouseDown(); }});
    ExposeAccessible(ptbSpielfeld, {.role = QAccessible::Canvas,
                                    .name = [this] { return BoardName(); },
                                    .description = [this] { return FieldText(cursorField_); }});
    // The fields, in the order of their numbers, as buttons the keyboard cursor walks over:
    // hidden stand-ins, so the board's pixels and the moves' writes to the screen stay as they
    // are. Each stands on its square of the board in play.
    for (int f = 0; f < FieldCount; ++f) {
        fields_[f] = new QWidget(ptbSpielfeld);
        fields_[f]->hide();
        ExposeAccessible(fields_[f], {.role = QAccessible::Button,
                                      .name = [this, f] { return FieldText(f); },
                                      .press =
                                          [this, f] {
                                              const Point c = FieldCentre(currentBoard_, f);
                                              ptbSpielfeldMouseDown(Qt::LeftButton, c.x, c.y);
                                          },
                                      .focused =
                                          [this, f] {
                                              return cursorShown_ && f == cursorField_ &&
                                                     ptbSpielfeld->hasFocus();
                                          }});
    }
    PlaceFields();
    ExposeAccessible(lblZugNr, {.role = QAccessible::StaticText,
                                .name = [this] { return MovesText(game_.Moves()); }});
    ExposeAccessible(lblSekunden, {.role = QAccessible::StaticText,
                                   .name = [this] { return SecondsText(game_.Seconds()); }});
}

QString TfrmMain::MovesText(unsigned moves) const {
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

QString TfrmMain::FieldText(int f) const {
    const Puzzle& p = game_.CurrentPuzzle();
    const int ball = p.Balls[f], ring = p.Rings[f];
    const QString field = QString::number(f + 1);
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

void TfrmMain::SetCursorShown(bool shown) {
    cursorShown_ = shown;
    if (!shown) {
        ptbSpielfeld->SetCursorSquare({});
        return;
    }
    const Point o = BoardCatalogue::FieldOrigin(currentBoard_, cursorField_);
    ptbSpielfeld->SetCursorSquare({o.x, o.y, BallSize, BallSize});
}

bool TfrmMain::BoardKeyDown(int key) {
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!cursorShown_) {
            SetCursorShown(true);
            FocusCursorField();
        } else {
            // The very press the mouse would make on the field's centre.
            const Point c = FieldCentre(currentBoard_, cursorField_);
            ptbSpielfeldMouseDown(Qt::LeftButton, c.x, c.y);
        }
        return true;
    }
    const auto* arrow = std::find_if(std::begin(ArrowSteps), std::end(ArrowSteps),
                                     [key](const ArrowStep& a) { return a.key == key; });
    if (arrow == std::end(ArrowSteps)) return false;
    const int before = cursorField_;
    const bool wasShown = cursorShown_;
    if (cursorShown_) cursorField_ = NearestField(currentBoard_, cursorField_, arrow->step);
    SetCursorShown(true);
    // A screen reader takes a focus on the item it is on already as no news: a step against the
    // board's edge says the field instead.
    if (wasShown && cursorField_ == before && cursorFieldFocused_) {
        if (Announcing()) Say(FieldText(cursorField_));
    } else {
        FocusCursorField();
    }
    return true;
}

void TfrmMain::FocusCursorField() {
    AnnounceFocus(fields_[cursorField_]);
    cursorFieldFocused_ = true;
}

void TfrmMain::SetupActions() {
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

    QMenu* gameMenu = menu(MenuItem::Game, TextMenuGame, nullptr);
    entry(MenuItem::NewGame, TextMenuNewGame, gameMenu);
    entry(MenuItem::BestList, TextMenuBestList, gameMenu);
    gameMenu->addSeparator();
    entry(MenuItem::Quit, TextMenuQuit, gameMenu);
    QMenu* optionsMenu = menu(MenuItem::Options, TextMenuOptions, nullptr);
    entry(MenuItem::Sound, TextMenuSound, optionsMenu);
    entry(MenuItem::Music, TextMenuMusic, optionsMenu);
    optionsMenu->addSeparator();
    QMenu* languageMenu = menu(MenuItem::Language, TextMenuLanguage, optionsMenu);
    entry(MenuItem::German, TextMenuGerman, languageMenu);
    entry(MenuItem::English, TextMenuEnglish, languageMenu);
    optionsMenu->addSeparator();
    entry(MenuItem::Symbols, TextMenuSymbols, optionsMenu);
    QMenu* infoMenu = menu(MenuItem::ProgramInfo, TextMenuProgramInfo, nullptr);
    entry(MenuItem::Help, TextMenuHelp, infoMenu);
    infoMenu->addSeparator();
    entry(MenuItem::About, TextMenuAbout, infoMenu);

    Action(MenuItem::Sound)->setCheckable(true);
    Action(MenuItem::Symbols)->setCheckable(true);
    Action(MenuItem::Music)->setVisible(false);
    auto* languages = new QActionGroup(this);
    for (MenuItem m : {MenuItem::German, MenuItem::English}) {
        Action(m)->setCheckable(true);
        languages->addAction(Action(m));
    }
    Action(MenuItem::German)->setData(0);
    Action(MenuItem::English)->setData(1000);
    Action(MenuItem::German)->setChecked(true);
    Action(MenuItem::Help)->setShortcut(QKeySequence(Qt::Key_F1));

    connect(Action(MenuItem::NewGame), &QAction::triggered, this, &TfrmMain::mnuNeuesSpielClick);
    connect(Action(MenuItem::BestList), &QAction::triggered, this,
            &TfrmMain::mnuBestenlisteClick);
    for (MenuItem m : {MenuItem::German, MenuItem::English})
        connect(Action(m), &QAction::triggered, this,
                [this, m] { mnuSprachAuswahlClick(Action(m)); });
    connect(Action(MenuItem::Quit), &QAction::triggered, this, &TfrmMain::mnuBeendenClick);
    connect(Action(MenuItem::Sound), &QAction::triggered, this, &TfrmMain::mnuTonClick);
    connect(Action(MenuItem::Symbols), &QAction::triggered, this, &TfrmMain::mnuSymbolsClick);
    connect(Action(MenuItem::Help), &QAction::triggered, this, &TfrmMain::mnuHilfeClick);
    connect(Action(MenuItem::About), &QAction::triggered, this, &TfrmMain::mnuInfoClick);
}

void TfrmMain::Retranslate() {
    for (auto& [action, id] : actionTextIds_) action->setText(services_.text(id));
    SetAutoWidthText(lblZugNummer, services_.text(TextMoveCaption));
    timeLabelSingular_ = services_.text(TextSecondSingular);
    timeLabelPlural_ = services_.text(TextSecondsPlural);
    SetAutoWidthText(lblZeit, game_.Seconds() == 1 ? timeLabelSingular_ : timeLabelPlural_);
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
    if (languageOffset == 0) Action(MenuItem::German)->setChecked(true);
    if (languageOffset == 1000) Action(MenuItem::English)->setChecked(true);
}

void TfrmMain::FormCreate() {
    currentBoard_ = 1;
    mnuNeuesSpielClick();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* e) {
    // The board taking the keyboard back (from a menu, a dialog, another window) is the screen
    // reader's news: it is on the board then, not on a field.
    if (e->type() == QEvent::FocusIn && watched == ptbSpielfeld) cursorFieldFocused_ = false;
    if (e->type() == QEvent::WindowActivate && watched->isWidgetType()) {
        const auto* w = static_cast<const QWidget*>(watched);
        // Menus and tooltips are part of this window, not windows of their own.
        const Qt::WindowType type = w->windowType();
        if (w->isWindow() && type != Qt::Popup && type != Qt::ToolTip) {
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

// As the sound switch: the check mark has turned already. The window shows the new choice; the
// program stores it.
void TfrmMain::mnuSymbolsClick() {
    const bool on = Action(MenuItem::Symbols)->isChecked();
    ShowSymbols(on);
    if (services_.symbolsSwitched) services_.symbolsSwitched(on);
}

void TfrmMain::ShowSymbols(bool on) {
    Action(MenuItem::Symbols)->setChecked(on);
    if (on == renderer_.Symbols()) return;
    renderer_.SetSymbols(on);
    if (puzzleShown_) ZeigeKugeln();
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

void TfrmMain::mnuNeuesSpielClick() {
    if (frmBestenListe_) frmBestenListe_->SetNewEntryPending(false);
    tmrUhr.stop();
    game_.Reset();
    ShowCounters();
    SetAutoWidthText(lblZeit, timeLabelPlural_);
    ptbSpielfeld->setEnabled(true);
    // Disabling the solved board took the keyboard from it.
    ptbSpielfeld->setFocus();
    renderer_.DrawBackground();
    puzzleShown_ = false;
    if (const Outcome<> loaded = renderer_.LoadBoardImage(currentBoard_); !loaded.Ok()) {
        // The board shows the background alone; no puzzle is dealt on a board we cannot draw.
        ptbSpielfeld->Refresh(ptbSpielfeld->rect());
        if (services_.reportError) services_.reportError(QString::fromStdString(loaded.Reason()));
        return;
    }
    game_.Shuffle(currentBoard_, random_);
    puzzleShown_ = true;
    ZeigeKugeln();
    PlaceFields();
    // The cursor keeps its place, on the new board's field of the same number.
    if (cursorShown_) SetCursorShown(true);
    for (QWidget* w : std::initializer_list<QWidget*>{ptbSpielfeld, lblZugNr, lblSekunden})
        AnnounceName(w);
    AnnounceDescription(ptbSpielfeld);
    if (Announcing()) Say(BoardName());
}

void TfrmMain::Say(const QString& text) {
    spokenMessages_->Say(text);
}

void TfrmMain::PlaceFields() {
    for (int f = 0; f < FieldCount; ++f) {
        const Point o = BoardCatalogue::FieldOrigin(currentBoard_, f);
        fields_[f]->setGeometry(o.x, o.y, BallSize, BallSize);
    }
}

void TfrmMain::ZeigeKugeln() {
    renderer_.ZeigeKugeln(currentBoard_, game_.CurrentPuzzle());
    ptbSpielfeld->Refresh(ptbSpielfeld->rect());
}

QRegion TfrmMain::Cells(int fieldA, int fieldB) const {
    QRegion cells;
    for (int f : {fieldA, fieldB}) {
        const Point o = BoardCatalogue::FieldOrigin(currentBoard_, f);
        cells += QRect(o.x, o.y, BallSize, BallSize);
    }
    return cells;
}

// The two cells and the count, painted together in Qt's next pass.
void TfrmMain::ShowMove(int fieldA, int fieldB) {
    renderer_.ZeigeKugeln(currentBoard_, game_.CurrentPuzzle(), fieldA, fieldB);
    lblZugNr->setText(QString::number(game_.Moves()));
    ptbSpielfeld->Refresh(Cells(fieldA, fieldB));
}

void TfrmMain::ptbSpielfeldMouseDown(Qt::MouseButton button, int x, int y) {
    const int gapBefore = game_.CurrentPuzzle().GapField;
    const PressOutcome out = game_.Press(button == Qt::LeftButton, x, y);
    if (out.clockStarted) tmrUhr.start();
    if (out.kind == PressKind::Refused) {
        PlaySoundEffect("ton2.wav");
        if (Announcing()) Say(services_.text(TextNotPossible));
    }
    if (out.kind != PressKind::Moved) return;
    PlaySoundEffect("ton1.wav");
    ShowMove(gapBefore, out.field);
    AnnounceName(lblZugNr);
    AnnounceName(ptbSpielfeld);
    AnnounceDescription(ptbSpielfeld);
    // One message for the last move: a second would cut the first off. Before the best list
    // or the message of the result speaks.
    if (Announcing()) {
        const QString moves = MovesText(game_.Moves());
        Say(out.solved ? services_.text(TextSolved).arg(moves) : moves);
    }
    if (out.solved) FinishPuzzle();
}

void TfrmMain::FinishPuzzle() {
    tmrUhr.stop();
    ptbSpielfeld->setEnabled(false);
    const Result result = game_.FinishPuzzle();
    if (services_.submitResult) services_.submitResult(result);
}

void TfrmMain::tmrUhrTimer() {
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
    shpAuswahl->move(StripRect.x() + BoardCatalogue::StripOffset(currentBoard_),
                     StripRect.y() + ThumbnailTop);
    for (int n : {framedBoard_, currentBoard_}) {
        AnnounceChecked(Thumbnail(n));
        AnnounceDescription(Thumbnail(n));
    }
    framedBoard_ = currentBoard_;
}

const QImage& TfrmMain::StripPicture(int page) const {
    static const QImage none;
    if (page == 0) return firstStrip_;
    if (page != 9) return none;
    if (secondStrip_.isNull())
        secondStrip_ = pictureScale_ == 2 ? ready::Strip2x(9) : ready::Strip(9);
    return secondStrip_;
}

// Docks and task switchers pick the size they show: 16 and 48 beside the 32, each drawn at its
// size, and the 32 at twice the size on a dense screen. Decoded only now, off the first
// showing's path (Qt's PNG reader looks its plugins up first).
void TfrmMain::AddIconSizes() {
    if (iconSizesAdded_) return;
    iconSizesAdded_ = true;
    QIcon icon = windowIcon();
    for (const char* path : {assets::WindowIcon16, assets::WindowIcon48}) {
        const QImage picture(QString::fromLatin1(path), "PNG");
        if (!picture.isNull()) icon.addPixmap(QPixmap::fromImage(picture));
    }
    if (pictureScale_ == 2)
        icon.addPixmap(QPixmap::fromImage(
            LoadResourcePictureForScreen(assets::MainIconIco).ValueOr(QImage())));
    setWindowIcon(icon);
}

// The lever's own steps: its sound before anything changes, then the other page.
void TfrmMain::FlipPage() {
    PlaySoundEffect("ton3.wav");
    stripPage_ = stripPage_ == 0 ? 9 : 0;
    StripPicture(stripPage_);
    imgAuswahl2->setVisible(stripPage_ == 9);
    shpAuswahl->raise();
}

void TfrmMain::ChooseBoard(int board) {
    if ((board > 9 ? 9 : 0) != stripPage_) FlipPage();
    currentBoard_ = board;
    PlaceFrame();
    mnuNeuesSpielClick();
}

void TfrmMain::ChooseNextBoard(int step) {
    ChooseBoard((currentBoard_ - 1 + step + BoardCount) % BoardCount + 1);
}

void TfrmMain::imgAuswahlMouseDown(int x) {
    if (ThumbnailsLeft < x && x < ThumbnailsEnd) {
        currentBoard_ = (x - ThumbnailsLeft) / ThumbnailSize + 1 + stripPage_;
        PlaceFrame();
        mnuNeuesSpielClick();
    } else if (LeverLeft < x && x < LeverEnd) {
        FlipPage();
        currentBoard_ += stripPage_ == 9 ? 9 : -9;
        PlaceFrame();
        mnuNeuesSpielClick();
    }
}

void TfrmMain::shpAuswahlMouseDown() {
    mnuNeuesSpielClick();
}

void TfrmMain::mnuBestenlisteClick() {
    if (!frmBestenListe_) return;
    // The board's thumbnail in the strip page that shows it; the clock keeps running.
    const QImage& strip = StripPicture(stripPage_);
    const int k = pictureScale_;
    const int left = BoardCatalogue::StripOffset(currentBoard_);
    QImage icon = strip.copy(left * k, ThumbnailTop * k, ThumbnailSize * k, ThumbnailSize * k);
    icon.setDevicePixelRatio(k);
    frmBestenListe_->SetCurrentBoard(currentBoard_, icon);
    MoveOuterTo(frmBestenListe_, OuterGeometry(this).topLeft() + QPoint(53, 150));
    frmBestenListe_->exec();
}

void TfrmMain::SubmitResult(Result result) {
    if (!frmBestenListe_) return;
    BestList& list = frmBestenListe_->List();
    if (ResultQualifies(list, currentBoard_, result.moves, result.seconds)) {
        PlaySoundEffect("ton4.wav");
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
