#include "Commands.h"

#include <cstdio>

namespace sv2::cli {

int RunCatalog(const Arguments&) {
    std::fprintf(stderr, "sv2-weapons catalog: not available yet\n");
    return 1;
}

} // namespace sv2::cli
