// Runs every benchmark case, or those whose names contain the first argument.
#include "bench.hpp"

#include <cstring>

namespace bench {
int runScale(const char* filter);
}

// --scale [substring]: how the cost per item grows with size instead.
int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--scale") == 0) return bench::runScale(argc > 2 ? argv[2] : nullptr);
    for (const auto& c : bench::cases()) {
        if (argc > 1 && !std::strstr(c.name, argv[1])) continue;
        c.run();
    }
    return 0;
}
