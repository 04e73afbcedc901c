// The best-list dialog's layout and handlers: showing a board's list, taking a name, deleting.
#include "best_list_dialog.h"

#include <QPainter>
#include <QShowEvent>
#include <QTextBoundaryFinder>
#include <QValidator>

#include <algorithm>

#include "best_list_file.h"
#include "button_glyphs.h"
#include "classic_palette.h"
#include "fonts.h"
#include "labels.h"
#include "panel.h"
#include "placement.h"
#include "ranking.h"
#include "text_ids.h"
#include "windows1252.h"

namespace tovi {
namespace {

constexpr int RowPitch = 34;
constexpr int RowTop(int place) {
    return 70 + RowPitch * (place - 1);
}

// What the name box holds is what OK will store: no control characters (a pasted TAB or line
// break), "?" for a character without a Windows-1252 byte, at most NameCapacity characters as
// the player sees them. A character seen is a grapheme cluster: "e" and a combining accent are
// the one letter Windows-1252 has, an emoji made of several code points is one "?".
class NameValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        QString before = Clean(input.left(pos));
        QString after = Clean(input.mid(pos));
        // Too long: what was just typed or pasted (before the cursor) gives way, as with a
        // maximum length.
        const qsizetype excess = before.size() + after.size() - NameCapacity;
        if (excess > 0) before.chop(std::min(excess, before.size()));
        if (before.size() + after.size() > NameCapacity)
            after.truncate(NameCapacity - before.size());
        input = before + after;
        pos = int(before.size());
        return Acceptable;
    }

private:
    static bool Invisible(char32_t c) {
        const QChar::Category category = QChar::category(c);
        return category == QChar::Other_Control || category == QChar::Other_Format ||
               category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
    }

    // One character per cluster, each with a Windows-1252 byte, so one UTF-16 unit each.
    static QString Clean(const QString& text) {
        QString clean;
        QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
        for (qsizetype from = 0, to = clusters.toNextBoundary(); to > from;
             from = to, to = clusters.toNextBoundary()) {
            const QList<uint> code =
                text.mid(from, to - from).normalized(QString::NormalizationForm_C).toUcs4();
            if (std::all_of(code.begin(), code.end(), [](uint c) { return Invisible(c); }))
                continue;
            const QString one =
                QString::fromUcs4(reinterpret_cast<const char32_t*>(code.data()), code.size());
            const bool stored =
                code.size() == 1 && (code[0] == '?' || Utf8ToWindows1252(one.toStdString()) != "?");
            clean += stored ? one : QStringLiteral("?");
        }
        return clean;
    }
};

QLabel* RowLabel(QWidget* parent, const QRect& geometry, Qt::Alignment align) {
    QLabel* label = MakeLabel(parent, geometry, SansFont(11, true), Yellow, align);
    SetColours(label, Qt::black, Yellow);
    return label;
}

// The heading sets its words over the columns with runs of blanks, counted in blanks 4 pixels
// wide; Liberation Sans's are narrower, so the words would drift left of their columns.
class HeadingLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        constexpr qreal BlankWidth = 4;
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const QFontMetricsF metrics(font());
        qreal x = 0;
        for (const QString& word : text().split(QLatin1Char(' '))) {
            if (!word.isEmpty()) {
                p.drawText(QPointF(x, metrics.ascent()), word);
                x += metrics.horizontalAdvance(word);
            }
            x += BlankWidth;
        }
    }
};

// The place numbers of the text, split at its blanks: one to a row, each level with its row.
class PlaceNumbers : public QWidget {
public:
    PlaceNumbers(QWidget* parent, const QRect& geometry, const QString& text)
        : QWidget(parent), text_(text) {
        setGeometry(geometry);
        QFont f(QStringLiteral("Liberation Mono"));
        f.setPixelSize(15);
        f.setBold(true);
        setFont(f);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(Qt::white);
        const QStringList numbers = text_.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int i = 0; i < numbers.size(); ++i)
            p.drawText(QRect(0, RowPitch * i, width(), RowPitch), Qt::AlignLeft | Qt::AlignTop,
                       numbers[i]);
    }

private:
    QString text_;
};

QIcon DeleteIcon(const QImage& glyphs) {
    QIcon icon;
    if (glyphs.width() < 2 || glyphs.isNull()) return icon;
    const int w = glyphs.width() / 2, h = glyphs.height();
    icon.addPixmap(KeyedGlyph(glyphs.copy(0, 0, w, h)), QIcon::Normal);
    icon.addPixmap(KeyedGlyph(glyphs.copy(w, 0, w, h)), QIcon::Disabled);
    return icon;
}

QPushButton* MakeButton(QWidget* parent, const QRect& geometry, const QIcon& icon) {
    auto* b = new QPushButton(parent);
    b->setGeometry(geometry);
    b->setIcon(icon);
    b->setIconSize(QSize(18, 18));
    return b;
}

}  // namespace

TfrmBestenListe::TfrmBestenListe(BestListServices services, const BestListPictures& pictures,
                                 std::filesystem::path file, bool startedFromCd, QWidget* parent)
    : QDialog(parent),
      services_(std::move(services)),
      file_(std::move(file)),
      startedFromCd_(startedFromCd) {
    if (!services_.text) services_.text = [](int) { return QString(); };
    // A dialog frame without a window menu, and so without a close box: Qt then offers the window
    // manager no minimise, maximise or close. Openbox still draws its own buttons (it never lets
    // these hints take one away); its close then acts as Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(337, 307);
    setFont(SansFont(11, false));
    UseSilverFace(this);

    pnlHintergrund = new Panel(this, {9, 8, 320, 241});
    imgForm = new PictureBox(pnlHintergrund, {8, 10, 43, 43});
    imgUeberschrift = new PictureBox(pnlHintergrund, {62, 30, 250, 25});
    imgUeberschrift->ShowPicture(pictures.heading);
    lblUeberschrift = new HeadingLabel(pnlHintergrund);
    lblUeberschrift->setGeometry(70, 34, 231, 16);
    lblUeberschrift->setFont(SansFont(13, true));
    lblUeberschrift->setTextFormat(Qt::PlainText);
    lblUeberschrift->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetColours(lblUeberschrift, Qt::black, Maroon);
    Label1 =
        new PlaceNumbers(pnlHintergrund, {25, 69, 19, 154}, QStringLiteral("1.  2.  3.  4.  5."));
    for (int n = 1; n <= BestListPlaces; ++n) {
        Name[n - 1] = RowLabel(pnlHintergrund, {70, RowTop(n), 0, 13}, Qt::AlignLeft);
        S[n - 1] = RowLabel(pnlHintergrund, {225, RowTop(n), 30, 13}, Qt::AlignRight);
        Z[n - 1] = RowLabel(pnlHintergrund, {275, RowTop(n), 30, 13}, Qt::AlignRight);
    }
    Eintrag = new QLineEdit(pnlHintergrund);
    Eintrag->setGeometry(70, 70, 137, 13);
    Eintrag->setFrame(false);
    // QLineEdit keeps its text 2 pixels in and 1 down from its edge; the typed name should stand
    // where the label will show it.
    Eintrag->setTextMargins(-2, -1, 0, 0);
    Eintrag->setFont(SansFont(11, true));
    Eintrag->setValidator(new NameValidator(Eintrag));
    SetColours(Eintrag, Qt::black, Yellow);
    Eintrag->hide();

    // Drawn at twice the size where the heading and the delete glyph are, as they were given.
    const int glyphScale = pictures.heading.devicePixelRatio() > 1 ? 2 : 1;
    btnOK = MakeButton(this, {58, 265, 100, 28}, QIcon(KeyedGlyph(CheckGlyph(glyphScale))));
    btnOK->setDefault(true);
    btnLoeschen = MakeButton(this, {178, 265, 100, 28}, DeleteIcon(pictures.deleteGlyph));
    connect(btnOK, &QPushButton::clicked, this, &TfrmBestenListe::btnOKClick);
    connect(btnLoeschen, &QPushButton::clicked, this, &TfrmBestenListe::btnLoeschenClick);
    setTabOrder(Eintrag, btnOK);
    setTabOrder(btnOK, btnLoeschen);

    Retranslate();
    list_ = LoadBestList(file_);
}

void TfrmBestenListe::Retranslate() {
    setWindowTitle(services_.text(TextBestListCaption));
    lblUeberschrift->setText(services_.text(TextBestListHeading));
    btnLoeschen->setText(services_.text(TextBestListDelete));
    btnOK->setText(services_.text(TextBestListOK));
    msgSaveFailed_ = services_.text(TextSaveFailed);
    msgSaveFromCd_ = services_.text(TextSaveFromCd);
    NameRows();
}

// "1. Anna, 23 moves, 41 seconds": a row's three labels as one line on the name's label.
void TfrmBestenListe::NameRows() {
    auto count = [this](unsigned n, int one, int many) {
        return services_.text(n == 1 ? one : many).arg(n);
    };
    for (int n = 1; n <= BestListPlaces; ++n) {
        const unsigned moves = list_.Moves(currentBoard_, n),
                       seconds = list_.Seconds(currentBoard_, n);
        if (list_.IsEmpty(currentBoard_, n)) {
            Name[n - 1]->setAccessibleName(services_.text(TextBestListEmptyRow).arg(n));
            continue;
        }
        Name[n - 1]->setAccessibleName(services_.text(TextBestListRow).arg(
            QString::number(n), Name[n - 1]->text(), count(moves, TextMove, TextMoves),
            count(seconds, TextSecond, TextSeconds)));
    }
    Eintrag->setAccessibleName(services_.text(TextBestListNameFor).arg(entryPlace_));
}

void TfrmBestenListe::SetCurrentBoard(int board, const QImage& icon) {
    currentBoard_ = board;
    imgForm->ShowPicture(icon);
}

void TfrmBestenListe::SaveListe() {
    const Outcome<Stored> saved = SaveBestList(list_, file_, startedFromCd_);
    if ((saved.Ok() && *saved == Stored::Written) || !services_.message) return;
    const QPoint corner = OuterGeometry(this).topLeft();
    if (saved.Ok())
        services_.message(msgSaveFromCd_, MessageKind::Information, corner.x() + 15,
                          corner.y() + 100);
    else
        services_.message(msgSaveFailed_, MessageKind::Error, corner.x() + 20, corner.y() + 60);
}

void TfrmBestenListe::ShowListe() {
    Eintrag->hide();
    for (int n = 1; n <= BestListPlaces; ++n) {
        // An empty place shows nothing of what its slot may still hold.
        const bool empty = list_.IsEmpty(currentBoard_, n);
        const std::string name = empty ? "" : Windows1252ToUtf8(list_.Name(currentBoard_, n));
        QLabel* label = Name[n - 1];
        label->setText(QString::fromStdString(name));
        label->resize(label->fontMetrics().horizontalAdvance(label->text()), label->height());
        S[n - 1]->setText(QString::number(list_.Moves(currentBoard_, n)));
        Z[n - 1]->setText(QString::number(empty ? 0 : list_.Seconds(currentBoard_, n)));
    }
    NameRows();
}

void TfrmBestenListe::Neueintrag() {
    entryPlace_ = InsertResult(list_, currentBoard_, list_.PendingMoves(), list_.PendingSeconds());
    ShowListe();
    Eintrag->move(Eintrag->x(), RowTop(entryPlace_));
    Eintrag->clear();
    Eintrag->show();
    Eintrag->raise();
    Eintrag->setFocus();
}

void TfrmBestenListe::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

void TfrmBestenListe::FormShow() {
    ShowListe();
    if (newEntryPending_)
        Neueintrag();
    else
        btnOK->setFocus();
}

void TfrmBestenListe::btnOKClick() {
    if (newEntryPending_) {
        // One byte per character: composed forms first, so "e" and a combining accent store as
        // the one accented letter Windows-1252 has.
        const QString typed = Eintrag->text().normalized(QString::NormalizationForm_C);
        const std::u32string characters = typed.toStdU32String().substr(0, NameCapacity);
        const std::string utf8 = QString::fromStdU32String(characters).toStdString();
        list_.SetName(currentBoard_, entryPlace_, Utf8ToWindows1252(utf8));
        SaveListe();
    }
    accept();
}

void TfrmBestenListe::reject() {
    if (newEntryPending_)
        btnOKClick();
    else
        QDialog::reject();
}

void TfrmBestenListe::btnLoeschenClick() {
    Eintrag->clear();
    list_.ClearRow(currentBoard_);
    SaveListe();
    ShowListe();
}

}  // namespace tovi
