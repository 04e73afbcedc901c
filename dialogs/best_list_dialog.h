// The modal best-list dialog: the current board's five places, and the name box for a new one.
#pragma once

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <filesystem>
#include <functional>

#include "best_list.h"
#include "message_kind.h"
#include "picture_box.h"

namespace tovi {

// What the dialog needs from the program around it.
struct BestListServices {
    // Texts 200..203, 801 and 802 in the language in force.
    std::function<QString(int id)> text;
    // A modal message with its outer top-left corner at screen (x, y).
    std::function<void(const QString& text, MessageKind kind, int x, int y)> message;
};

struct BestListPictures {
    QImage heading;      // the 250 x 25 bar behind the column heading
    QImage deleteGlyph;  // 36 x 18: the normal and the disabled image side by side
};

class TfrmBestenListe : public QDialog {
    Q_OBJECT

public:
    // The creation: builds the window and loads the lists from file.
    TfrmBestenListe(BestListServices services, const BestListPictures& pictures,
                    std::filesystem::path file, bool startedFromCd, QWidget* parent = nullptr);

    // Every text from the text source.
    void Retranslate();

    // Before each opening: the board in play and its thumbnail.
    void SetCurrentBoard(int board, const QImage& icon);
    int CurrentBoard() const { return currentBoard_; }

    BestList& List() { return list_; }
    const BestList& List() const { return list_; }
    // Set while the dialog is opened to take a name for the pending result.
    bool NewEntryPending() const { return newEntryPending_; }
    void SetNewEntryPending(bool pending) { newEntryPending_ = pending; }
    int EntryPlace() const { return entryPlace_; }

    void SaveListe();
    void ShowListe();
    void Neueintrag();
    void btnOKClick();
    void btnLoeschenClick();

    QWidget* pnlHintergrund = nullptr;
    PictureBox* imgForm = nullptr;
    PictureBox* imgUeberschrift = nullptr;
    QLabel* lblUeberschrift = nullptr;
    QWidget* Label1 = nullptr;  // the place numbers, one level with each row
    std::array<QLabel*, BestListPlaces> Name{};
    std::array<QLabel*, BestListPlaces> S{};
    std::array<QLabel*, BestListPlaces> Z{};
    QLineEdit* Eintrag = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnLoeschen = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    // Escape and the window manager's close: with a name pending they act as OK, so the new
    // counts never stay under the previous name.
    void reject() override;

private:
    void FormShow();
    void NameRows();

    BestListServices services_;
    std::filesystem::path file_;
    bool startedFromCd_;
    BestList list_;
    int currentBoard_ = 1;
    bool newEntryPending_ = false;
    int entryPlace_ = 1;
    QString msgSaveFailed_;
    QString msgSaveFromCd_;
};

}  // namespace tovi
