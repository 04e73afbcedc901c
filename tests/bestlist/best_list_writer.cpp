// Saves one of two best lists in turn into the folder given, until it is killed. One byte on
// standard output says the first save is done, so a kill always lands among the saves. With
// "once" after the folder it saves the second list once: status 0 when saved.
#include <unistd.h>

#include <string_view>

#include "best_list_file.h"

using namespace tovi;

int main(int argc, char** argv) {
    const bool once = argc == 3 && std::string_view(argv[2]) == "once";
    if (argc != 2 && !once) return 2;
    BestList lists[2] = {BestList::Fresh(), BestList::Fresh()};
    lists[1].SetName(1, 1, "Anna");
    lists[1].SetMoves(1, 1, 31);
    lists[1].SetSeconds(1, 1, 40);
    const std::filesystem::path file = std::filesystem::path(argv[1]) / BestListFileName;
    if (once) return SaveBestList(lists[1], file, false).Ok() ? 0 : 1;
    for (int n = 1;; ++n) {
        if (!SaveBestList(lists[n % 2], file, false).Ok()) return 1;
        if (n == 1 && ::write(STDOUT_FILENO, "!", 1) != 1) return 3;
    }
}
