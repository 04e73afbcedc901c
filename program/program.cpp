// Wiring the windows to each other and to the shell's services.
#include "program.h"

#include <QApplication>
#include <QTimer>

#include "asset_names.h"
#include "best_list_file.h"
#include "classic_palette.h"
#include "help_file.h"
#include "screen_pictures.h"
#include "text_ids.h"
#include "message_dialog.h"

namespace tovi {
namespace {

// Without a window manager nobody hands the keyboard back when one of our windows closes: it
// would stay with the root window, and the main window's activation rule would never run.
class FocusReturn : public QObject {
public:
    explicit FocusReturn(QWidget* main) : QObject(main), main_(main) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Hide || !watched->isWidgetType()) return false;
        const auto* w = static_cast<const QWidget*>(watched);
        const Qt::WindowType type = w->windowType();
        if (!w->isWindow() || w == main_ || type == Qt::Popup || type == Qt::ToolTip) return false;
        // Once the hiding is done: a modal window still open takes the keyboard, else the main.
        QTimer::singleShot(0, main_, [main = main_] {
            QWidget* target = QApplication::activeModalWidget();
            if (!target) target = main;
            if (target->isVisible() && QApplication::activeWindow() != target)
                target->activateWindow();
        });
        return false;
    }

private:
    QWidget* main_;
};

}  // namespace

Program::Program(FieldRandom& random, const QString& soundModule)
    : sound_(soundModule), help_([this](int id) { return language_.Text(id); }) {
    UseClassicPalette();
    MainWindowServices services;
    services.text = [this](int id) { return language_.Text(id); };
    services.playSound = [this](const char* file) {
        sound_.PlaySoundEffect(file, frmMain_->SoundSwitchOn());
    };
    services.submitResult = [this](Result r) { frmMain_->SubmitResult(r); };
    services.reportError = [this](const QString& message) {
        ShowMessageAt(message, MessageKind::Error, -1, -1, frmMain_.get());
    };
    services.setLanguage = [this](int offset) { SetLanguage(offset); };
    services.informAt = [this](const QString& message, int x, int y) {
        ShowMessageAt(message, MessageKind::Information, x, y, frmMain_.get());
    };
    // Turning the switch on gets the sound system ready once the menu has closed, so that no
    // press waits for it.
    services.soundSwitched = [this](bool on) {
        if (on) QTimer::singleShot(0, frmMain_.get(), [this] { sound_.Prepare(); });
    };
    services.symbolsSwitched = [this](bool on) { SetSymbols(on); };
    services.showHelp = [this](const QString& file) { help_.ShowContents(file, frmMain_.get()); };
    // The current language's file, as F1 in the game's window would show.
    help_.OnHelpKey([this] { frmMain_->mnuHilfeClick(); });
    services.showInfo = [this](const QRect& outer) { infoBoxDlg_->ExecuteOver(outer); };
    frmMain_ = std::make_unique<TfrmMain>(services, random);
    infoBoxDlg_ = new TInfoBoxDlg(frmMain_.get());
}

void Program::Create(const Environment& env) {
    language_ = Language(env);
    symbols_ = SymbolChoice(env);
    // Before the first board, so that its first showing has the symbols already.
    frmMain_->ShowSymbols(symbols_.Read());
    frmMain_->FormCreate();

    BestListServices services;
    services.text = [this](int id) { return language_.Text(id); };
    services.message = [this](const QString& message, MessageKind kind, int x, int y) {
        ShowMessageAt(message, kind, x, y, frmBestenListe_.get());
    };
    frmBestenListe_ = std::make_unique<TfrmBestenListe>(
        services,
        BestListPictures{LoadResourcePictureForScreen(assets::Heading),
                         LoadResourcePictureForScreen(assets::DeleteGlyph)},
        env.ProgramDir / BestListFileName, env.StartedFromCd, frmMain_.get());
    frmMain_->SetBestListDialog(frmBestenListe_.get());

    // The texts go into place in this order at every activation and language choice.
    language_.OnApply([this] { qtTexts_.Follow(LanguageCode(language_.LanguageOffset())); });
    language_.OnApply([this] {
        infoBoxDlg_->FensterTitel = language_.Text(TextAboutCaption) + QStringLiteral("Tovi");
        infoBoxDlg_->ProgrammName = QStringLiteral("Tovi");
        infoBoxDlg_->Version = language_.Text(TextAboutVersion);
        infoBoxDlg_->Description = language_.Text(TextAboutDescription);
        infoBoxDlg_->Hint = language_.Text(TextAboutHint);
    });
    language_.OnApply([this] { frmBestenListe_->Retranslate(); });
    language_.OnApply([this] {
        const QString helpFile = QString::fromStdString(language_.HelpFile().string());
        frmMain_->SetHelpFile(helpFile);
        frmMain_->Retranslate();
        help_.Follow(helpFile);
    });
    QObject::connect(frmMain_.get(), &TfrmMain::activated, frmMain_.get(),
                     [this] { FormActivate(); });
}

void Program::Show() {
    qApp->installEventFilter(new FocusReturn(frmMain_.get()));
    frmMain_->show();
    // Without a window manager nothing would ever activate the window.
    frmMain_->activateWindow();
}

void Program::FormActivate() {
    language_.ApplyLanguage();
    frmMain_->CheckLanguageItem(language_.LanguageOffset());
    frmMain_->setWindowTitle(QStringLiteral("Tovi"));
    frmMain_->ShowSymbols(symbols_.Read());
    // After the repaint the texts just asked for: the first showing does not wait for it.
    QTimer::singleShot(0, frmMain_.get(), [main = frmMain_.get()] { main->AddIconSizes(); });
}

void Program::SetSymbols(bool on) {
    if (const auto error = symbols_.Set(on)) {
        const std::string text = SymbolsErrorText(*error, language_.LanguageOffset());
        ShowMessageAt(QString::fromStdString(text), MessageKind::Error, -1, -1, frmMain_.get());
    }
}

void Program::SetLanguage(int offset) {
    if (const auto error = language_.SetLanguage(offset)) {
        const std::string text = SettingsErrorText(*error, language_.LanguageOffset());
        ShowMessageAt(QString::fromStdString(text), MessageKind::Error, -1, -1, frmMain_.get());
    }
}

}  // namespace tovi
