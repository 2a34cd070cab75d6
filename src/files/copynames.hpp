// The two file names that ZLFILECOPYASYNC hands to its copying thread (target,
// then source). The second one also holds the name that ZLFILECRC32 sums, so
// the two functions share it.
#pragma once

#include "frame/vb.hpp"

namespace zl::files {

inline vb::OwnedString& copyTargetName() {
    static vb::OwnedString name;
    return name;
}

inline vb::OwnedString& copySourceName() {
    static vb::OwnedString name;
    return name;
}

}  // namespace zl::files
