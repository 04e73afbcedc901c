// The positioned modal message: error or information, one OK button.
#pragma once

#include <QString>

#include "message_kind.h"

class QWidget;

namespace tovi {

// Top-left corner at screen (x, y); a negative coordinate is not applied, and with both negative
// the dialog is centred on the screen. Title and button are "Fehler"/"Information" and "OK" in
// every language; only the message follows the language.
void ShowMessageAt(const QString& text, MessageKind kind, int x, int y, QWidget* parent = nullptr);

}  // namespace tovi
