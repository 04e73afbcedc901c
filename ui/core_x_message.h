// The positioned message drawn by the X server itself, for displays Qt cannot paint on.
#pragma once

#include <QString>

#include "message_kind.h"

namespace tovi {

// Shows the text's lines in a window drawn with the X server's own drawing and a Latin-1 core
// font: the title, an icon of the kind, one OK button; its top-left corner at (x, y) in the
// server's pixels, a negative coordinate centring it on that axis. Returns once Return, Escape,
// Space, the button or the window manager's close answered it, or the server went away; false at
// once when no X server could be reached.
bool ShowCoreXMessage(const QString& text, const QString& title, MessageKind kind, int x, int y);

}  // namespace tovi
