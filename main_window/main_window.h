// The main window: board panel with strip and board, the two counters, the menu bar.
#pragma once

#include <QAction>
#include <QActionGroup>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QRegion>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "accessible_parts.h"
#include "activation_rule.h"
#include "board_box.h"
#include "board_catalogue.h"
#include "board_renderer.h"
#include "field_random.h"
#include "game_flow.h"
#include "menu_item.h"
#include "panel.h"
#include "picture_box.h"
#include "selection_frame.h"

namespace tovi {

class TfrmBestenListe;

// What the window needs from the program around it. The text source answers a text id in the
// language in force; the others may be left empty.
struct MainWindowServices {
    std::function<QString(int id)> text;
    std::function<void(const char* file)> playSound;
    std::function<void(Result result)> submitResult;
    std::function<void(const QString& message)> reportError;
    // Stores and applies the language of the given offset (0 or 1000).
    std::function<void(int languageOffset)> setLanguage;
    // An information message with its outer top-left corner at screen (x, y).
    std::function<void(const QString& message, int x, int y)> informAt;
    // The sound switch was turned on or off.
    std::function<void(bool on)> soundSwitched;
    // The symbols were switched on or off from the menu: stores the choice.
    std::function<void(bool on)> symbolsSwitched;
    // Show the contents page of this help file.
    std::function<void(const QString& file)> showHelp;
    // Show the about box over the window, whose outer frame is given in screen coordinates.
    std::function<void(const QRect& outer)> showInfo;
};

class TfrmMain : public QMainWindow {
    Q_OBJECT

public:
    TfrmMain(MainWindowServices services, FieldRandom& random);

    // Board 1, then a new game: the end of the window's creation.
    void FormCreate();

    // Every caption from the text source, as each activation of the window does.
    void Retranslate();

    // Handlers, public so the program and the tests can drive them as the events do.
    void mnuNeuesSpielClick();
    void mnuBeendenClick();
    void mnuTonClick();
    void mnuSymbolsClick();
    void mnuHilfeClick();
    void mnuInfoClick();
    void ptbSpielfeldMouseDown(Qt::MouseButton button, int x, int y);
    void imgAuswahlMouseDown(int x);
    void shpAuswahlMouseDown();
    void tmrUhrTimer();
    // A key on the board: arrows move the keyboard cursor, Space and Return press its field as
    // the mouse would. The first key shows the cursor where it last was. False for other keys.
    bool BoardKeyDown(int key);
    // Board n, on its page of the strip: the page flips, with its sound, when n is on the other.
    void ChooseBoard(int board);
    // The board step places on, wrapping from 18 to 1 and back.
    void ChooseNextBoard(int step);
    // mnuDeutsch and mnuEnglish: checks the item and stores its tag as the language.
    void mnuSprachAuswahlClick(QAction* sender);
    // The radio check of the language in force, as each activation sets it.
    void CheckLanguageItem(int languageOffset);
    void mnuBestenlisteClick();
    // A solved game's result: into the best-list dialog for a name, or a short message.
    void SubmitResult(Result result);
    // The best-list dialog, created right after the window.
    void SetBestListDialog(TfrmBestenListe* dialog) { frmBestenListe_ = dialog; }
    // Draws the ten fields into imgKopie, shown in the next paint pass.
    void ZeigeKugeln();
    // Balls and rings with their symbols or without, and the item's check mark to match; the
    // board is drawn anew only when that changes what it shows.
    void ShowSymbols(bool on);
    bool SymbolsShown() const { return renderer_.Symbols(); }

    int CurrentBoard() const { return currentBoard_; }
    // The strip page shown, told by the boards before its first: 0 or 9.
    int StripPage() const { return stripPage_; }
    const GameFlow& Game() const { return game_; }
    const BoardRenderer& Renderer() const { return renderer_; }
    bool CursorShown() const { return cursorShown_; }
    int CursorField() const { return cursorField_; }
    // The widgets that stand for the thumbnails of boards 1 to 18 and the page lever of each
    // page to assistive technology; they show nothing and take no presses.
    QWidget* Thumbnail(int board) const { return thumbnails_[board - 1]; }
    // The lever on strip page 0 or 9, as StripPage() counts them; none for any other number.
    QWidget* Lever(int page) const {
        return page == 0 ? levers_[0] : page == 9 ? levers_[1] : nullptr;
    }
    // The widget that stands for field f (0-based) of the board to assistive technology: a
    // button on the field's square, hidden, taking no presses of its own.
    QWidget* Field(int f) const { return fields_[f]; }
    // Strip page 0 or 9, as StripPage() counts them, at PictureScale() device pixels a strip
    // pixel; an empty picture for any other number. Page 9 is read at its first use (at scale 2
    // that unpacks it), so the start pays for the page it shows only.
    const QImage& StripPicture(int page) const;
    int PictureScale() const { return pictureScale_; }
    // The icon's 16 and 48 pixel sizes (and at scale 2 the one of twice the size) join the
    // window's icon, once; the window is made with the 32 alone, so their decoding does not hold
    // up the first showing.
    void AddIconSizes();
    QAction* Action(MenuItem item) const { return actions_[static_cast<int>(item)]; }
    bool SoundSwitchOn() const { return Action(MenuItem::Sound)->isChecked(); }
    // The help file F1 opens: a bare name until start-up knows the program's folder.
    const QString& HelpFile() const { return helpFile_; }
    void SetHelpFile(const QString& file) { helpFile_ = file; }

    BoardBox* ptbSpielfeld = nullptr;
    PictureBox* imgAuswahl1 = nullptr;
    PictureBox* imgAuswahl2 = nullptr;
    SelectionFrame* shpAuswahl = nullptr;
    QLabel* lblZugNummer = nullptr;
    QLabel* lblZugNr = nullptr;
    QLabel* lblZeit = nullptr;
    QLabel* lblSekunden = nullptr;
    QTimer tmrUhr;

signals:
    // The window became active at its first showing or back from another window of the program;
    // not when the focus merely comes back from another application.
    void activated();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildComponents();
    void SetupActions();
    void PlaySoundEffect(const char* file);
    void FinishPuzzle();
    // After a move between two fields: only their cells and the move counter change, so only
    // they are drawn and shown.
    void ShowMove(int fieldA, int fieldB);
    // The two fields' cells, in the board's pixels.
    QRegion Cells(int fieldA, int fieldB) const;
    void ShowCounters();
    void PlaceFrame();
    void FlipPage();
    void SetCursorShown(bool shown);
    // Gives the keyboard cursor's field the screen reader's focus.
    void FocusCursorField();
    void BuildAccessibleParts();
    QString MovesText(unsigned moves) const;
    QString SecondsText(unsigned seconds) const;
    QString BoardName() const;
    // "Feld 3: Kugel rot, Ring blau": field f's number, ball and ring.
    QString FieldText(int f) const;
    // Said by a screen reader, where one listens.
    void Say(const QString& text);
    // The fields' stand-ins on the squares of the board in play.
    void PlaceFields();
    // After a change of language, every name and description anew.
    void AnnounceAll();

    ActivationRule activation_;
    MainWindowServices services_;
    FieldRandom& random_;
    GameFlow game_;
    // Chosen once, for the screen the window opens on (ScreenPictureScale); before the pictures
    // below. Copied unscaled at ratio 2, scaled smoothly at any other ratio above 1.
    int pictureScale_;
    bool iconSizesAdded_ = false;
    BoardRenderer renderer_;
    QImage firstStrip_;
    mutable QImage secondStrip_;  // empty until StripPicture(9)
    int currentBoard_ = 1;
    // The board shows a dealt puzzle: not while its picture could not be drawn.
    bool puzzleShown_ = false;
    int stripPage_ = 0;
    int framedBoard_ = 1;
    bool cursorShown_ = false;
    int cursorField_ = 0;
    // The screen reader was last told that the cursor's field has the focus, not the board.
    bool cursorFieldFocused_ = false;
    std::array<QWidget*, BoardCount> thumbnails_{};
    std::array<QWidget*, 2> levers_{};
    std::array<QWidget*, FieldCount> fields_{};
    std::unique_ptr<SpokenMessages> spokenMessages_;
    QString announcedLanguage_;
    QString timeLabelSingular_;
    QString timeLabelPlural_;
    std::vector<QAction*> actions_;
    std::vector<std::pair<QAction*, int>> actionTextIds_;
    TfrmBestenListe* frmBestenListe_ = nullptr;
    QString helpFile_ = QStringLiteral("tovi_de.hlp");
};

}  // namespace tovi
