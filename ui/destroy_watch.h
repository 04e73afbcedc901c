// Windows destroyed from outside the program.
#pragma once

#include <functional>

class QWidget;

namespace tovi {

// A window destroyed from outside (another X client) closes as if the player had closed it.
void CloseWhenDestroyedFromOutside(QWidget* window);

// Runs then, from the event loop, once another X client has destroyed the window.
void WhenDestroyedFromOutside(QWidget* window, std::function<void()> then);

}  // namespace tovi
