#include "Tables/BlockDetector.h"

#include <limits>

namespace svx {

BlockDetector blockDetectNew(std::int64_t number) {
    return BlockDetector{BlockDetectorState::BtWaitForFirst4, number};
}

std::int64_t getBlock(const BlockDetector& d) { return d.bt_blockNr; }

BlockDetector blockDetectStep(std::int64_t code, const BlockDetector& d) {
    if (code == 1 || code == 2) return BlockDetector{BlockDetectorState::BtWaitForFirst4, d.bt_blockNr};
    if (code != 4) return d;
    switch (d.bt_state) {
        case BlockDetectorState::BtWaitForFirst4:
            return BlockDetector{BlockDetectorState::BtWaitForSecond4, d.bt_blockNr};
        case BlockDetectorState::BtWaitForSecond4: {
            // A number that cannot grow any further stays where it is rather
            // than overflowing; the numbering starts at 0, so this never
            // happens on real data.
            std::int64_t next = d.bt_blockNr;
            if (next < std::numeric_limits<std::int64_t>::max()) ++next;
            return BlockDetector{BlockDetectorState::BtWaitForRecover, next};
        }
        case BlockDetectorState::BtWaitForRecover:
            return d;
    }
    return d;
}

}  // namespace svx
