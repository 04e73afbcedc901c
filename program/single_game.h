// One game per folder: two games in one folder would each write the list they loaded, and the
// later save would drop the results of the earlier. A second start brings the first to the front.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>

class QWidget;

namespace tovi {

enum class FolderClaim {
    Ours,        // no other game runs in the folder; this one holds its lock until it ends
    ElsewhereUp  // another game runs there; if it is the player's and can be reached, it has
                 // been asked to come to the front
};

// Takes the folder's lock: flock() on the folder itself, which the kernel releases however the
// game ends, so a crashed game never blocks the next start, and which needs no file in it. With
// the lock it starts listening for later starts at once, so their calls wait until this game's
// event loop answers. Held by another game, that game is called, and tried again for up to wait
// only while nobody can take the call yet. Where no lock can be had at all (a file system
// without locks), the game runs as before: Ours.
FolderClaim ClaimFolder(const std::filesystem::path& folder,
                        std::chrono::milliseconds wait = std::chrono::milliseconds(250));

// After ClaimFolder gave Ours: each later start of the player's in the folder calls comeToFront,
// from the event loop; the calls that came while the game was starting come first.
void AnswerLaterStarts(const std::filesystem::path& folder, std::function<void()> comeToFront);

// Shows the window (and the dialog open over it) in front and active.
void BringToFront(QWidget& window);

}  // namespace tovi
