// Runs every benchmark case, or those whose names contain the first argument.
#include "bench.hpp"

#include <cstring>

int main(int argc, char** argv) {
    for (const auto& c : bench::cases()) {
        if (argc > 1 && !std::strstr(c.name, argv[1])) continue;
        c.run();
    }
    return 0;
}
