#pragma once
// The texts of a shared text list as a plain list of texts, for tests that
// compare them with the texts they expect.

#include <string>
#include <vector>

#include "table/Data/SharedTexts.h"

namespace svx::test {

inline std::vector<std::string> toStrings(const SharedTexts& list) {
    std::vector<std::string> out;
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) out.emplace_back(list[i]);
    return out;
}

}  // namespace svx::test
