// Stores the language in the folder given, 0 and 1000 in turn, until it is killed. One byte on
// standard output says the first store is done, so a kill always lands among the stores.
#include "settings.h"

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    int offset = 1000;
    for (bool first = true;; first = false) {
        if (tovi::StoreLanguage(argv[1], offset)) return 1;
        if (first && ::write(STDOUT_FILENO, "!", 1) != 1) return 3;
        offset = 1000 - offset;
    }
}
