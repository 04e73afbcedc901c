// Saves one of two best lists in turn into the folder given, until it is killed. One byte on
// standard output says the first save is done, so a kill always lands among the saves.
#include <unistd.h>

#include "best_list_file.h"

using namespace tovi;

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    BestList lists[2] = {BestList::Fresh(), BestList::Fresh()};
    lists[1].SetName(1, 1, "Anna");
    lists[1].SetMoves(1, 1, 31);
    lists[1].SetSeconds(1, 1, 40);
    const std::filesystem::path file = std::filesystem::path(argv[1]) / BestListFileName;
    for (int n = 1;; ++n) {
        if (SaveBestList(lists[n % 2], file, false) != SaveOutcome::Saved) return 1;
        if (n == 1 && ::write(STDOUT_FILENO, "!", 1) != 1) return 3;
    }
}
