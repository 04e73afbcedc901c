// Installing Qt's translation of the language in force.
#include "qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace tovi {

QtTexts::QtTexts() : folder_(QLibraryInfo::path(QLibraryInfo::TranslationsPath)) {}

void QtTexts::Follow(std::string_view code) {
    if (code == code_) return;
    code_ = code;
    // Leaving the application as it goes: Qt asks the newest translator first, so the old one
    // would still answer for what the new one lacks.
    translator_.reset();
    if (code == "en") return;
    auto translator = std::make_unique<QTranslator>();
    const QString name =
        QStringLiteral("qtbase_") + QString::fromUtf8(code.data(), qsizetype(code.size()));
    if (!translator->load(name, folder_)) return;
    QCoreApplication::installTranslator(translator.get());
    translator_ = std::move(translator);
}

}  // namespace tovi
