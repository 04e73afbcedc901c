// Stores the language in the folder given, 0 and 1000 in turn, until it is killed. One byte on
// standard output says the first store is done, so a kill always lands among the stores. With
// "once" after the folder it stores 1000 once: status 0 when stored.
#include "settings.h"

#include <unistd.h>

#include <string_view>

int main(int argc, char** argv) {
    const bool once = argc == 3 && std::string_view(argv[2]) == "once";
    if (argc != 2 && !once) return 2;
    if (once) return tovi::StoreLanguage(argv[1], 1000).Ok() ? 0 : 1;
    int offset = 1000;
    for (bool first = true;; first = false) {
        if (!tovi::StoreLanguage(argv[1], offset).Ok()) return 1;
        if (first && ::write(STDOUT_FILENO, "!", 1) != 1) return 3;
        offset = 1000 - offset;
    }
}
