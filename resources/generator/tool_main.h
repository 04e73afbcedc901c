// What the generator's programs share around their work: the count of arguments, and a failure
// told on standard error under the program's name.
#pragma once

#include <exception>
#include <iostream>
#include <string_view>

namespace tovi::art {

// Exits with 2 and the usage line unless there are exactly `arguments` arguments; else runs
// work(argv): 0 when it returns, 1 with its message when it throws.
template <class Work>
int RunTool(std::string_view name, std::string_view usage, int arguments, int argc, char** argv,
            Work&& work) {
    if (argc != arguments + 1) {
        std::cerr << "usage: " << name << ' ' << usage << '\n';
        return 2;
    }
    try {
        work(argv);
    } catch (const std::exception& e) {
        std::cerr << name << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace tovi::art
