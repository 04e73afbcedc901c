// The requirements message comes before any language is read, so it is always the German one.
#include "requirements.h"

#include <QString>

#include <cstdio>
#include <string_view>

#include "environment.h"
#include "message_dialog.h"
#include "string_table.h"
#include "text_ids.h"

namespace tovi {

bool CheckRequirements(int screenWidth, int screenHeight, int bitsPerPixel) {
    if (RequirementsMet(screenHeight, bitsPerPixel)) return true;
    const std::string_view text = LoadText(TextRequirements, GermanOffset);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
    ShowMessageAt(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                  MessageKind::Error, screenWidth / 2, screenHeight / 2);
    return false;
}

}  // namespace tovi
