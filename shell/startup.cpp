// The requirements message comes before any language is read, so it is always the German one.
#include "startup.h"

#include <QString>

#include "environment.h"
#include "message_dialog.h"
#include "string_table.h"

namespace tovi {

bool CheckRequirements(int screenWidth, int screenHeight, int colourDepth) {
    if (RequirementsMet(screenHeight, colourDepth)) return true;
    const std::string_view text = LoadText(800, GermanOffset);
    ShowMessageAt(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                  MessageType::Error, screenWidth / 2, screenHeight / 2);
    return false;
}

}  // namespace tovi
