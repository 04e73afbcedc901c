// Qt's own texts in the game's language: the standard context menus of the name box and the
// help viewer, and the key names of their shortcuts, from the translations Qt ships.
#pragma once

#include <QString>
#include <QTranslator>

#include <memory>
#include <string>
#include <string_view>

namespace tovi {

class QtTexts {
public:
    // folder: where Qt's translations lie; by default Qt's own translations folder.
    QtTexts();
    explicit QtTexts(QString folder) : folder_(std::move(folder)) {}

    // Qt's texts in the language of this code ("de", "en"), at once in every window; nothing
    // happens when that language is in force already. English is Qt's own; a language whose
    // translation is not installed leaves Qt's texts in English.
    void Follow(std::string_view code);

private:
    QString folder_;
    std::string code_ = "en";
    std::unique_ptr<QTranslator> translator_;
};

}  // namespace tovi
