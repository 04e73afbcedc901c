// The program as the player meets it: the main window, the best-list dialog, the about box and
// the help viewer, wired to the language, the sound and the files of the working directory.
#pragma once

#include <QString>

#include <memory>

#include "about_box.h"
#include "best_list_dialog.h"
#include "environment.h"
#include "field_random.h"
#include "help_viewer.h"
#include "language.h"
#include "main_window.h"
#include "qt_texts.h"
#include "sound.h"
#include "symbol_choice.h"

namespace tovi {

class Program {
public:
    // Creates the main window; nothing is shown and no file is read yet.
    Program(FieldRandom& random, const QString& soundModule);

    // The rest of start-up once the environment is known: board 1 and a first game, then the
    // best-list dialog, created hidden, which loads the lists.
    void Create(const Environment& env);

    // Shows the main window; its first activation puts the stored language in place.
    void Show();

    // FormActivate: the stored language, its radio check, the caption; the stored symbols.
    void FormActivate();

    TfrmMain& frmMain() { return *frmMain_; }
    TfrmBestenListe& frmBestenListe() { return *frmBestenListe_; }
    TInfoBoxDlg& InfoBoxDlg() { return *infoBoxDlg_; }
    Language& Languages() { return language_; }
    SymbolChoice& Symbols() { return symbols_; }

private:
    void SetLanguage(int offset);
    void SetSymbols(bool on);

    SoundEffects sound_;
    Language language_{Environment{}};
    SymbolChoice symbols_{Environment{}};
    // Before the windows, so it goes after them: its leaving would tell each of them.
    QtTexts qtTexts_;
    HelpViewer help_;
    std::unique_ptr<TfrmMain> frmMain_;
    TInfoBoxDlg* infoBoxDlg_ = nullptr;  // owned by the main window
    // Declared after the main window, its parent, so it goes first.
    std::unique_ptr<TfrmBestenListe> frmBestenListe_;
};

}  // namespace tovi
