// The positioned modal message: error or information, one OK button.
#pragma once

#include <QString>

class QWidget;

namespace tovi {

enum class MessageType { Error, Information };

// Top-left corner at screen (x, y); a negative coordinate is not applied, and with both negative
// the dialog is centred on the screen. Title and button are "Fehler"/"Information" and "OK" in
// every language; only the message follows the language.
void ShowMessageAt(const QString& text, MessageType type, int x, int y, QWidget* parent = nullptr);

}  // namespace tovi
