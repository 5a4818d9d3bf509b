#pragma once
// Counts the blocks of a session over its stimulus codes. Two code-4 events
// with no code 1 or 2 between them complete a block; after such a pair, code-4
// events count again only once a code 1 or 2 has come. Codes other than 1, 2
// and 4 (the startle probe 8 among them) neither break nor complete a pair.

#include <cstdint>
#include <iterator>
#include <ranges>
#include <utility>

namespace svx {

enum class BlockDetectorState {
    BtWaitForFirst4,   // waiting for the first code-4 event of a pair
    BtWaitForSecond4,  // one code-4 event seen, waiting for its partner
    BtWaitForRecover,  // a pair has just completed a block; waiting for a 1 or 2
};

// An immutable value: every operation returns a new detector.
struct BlockDetector {
    BlockDetectorState bt_state;
    std::int64_t bt_blockNr;  // number of the last completed block
};

// A detector waiting for its first code-4 event, with the given number.
BlockDetector blockDetectNew(std::int64_t number);

std::int64_t getBlock(const BlockDetector& d);

// One step on one stimulus code (code first, detector second).
BlockDetector blockDetectStep(std::int64_t code, const BlockDetector& d);

// The look-ahead of the block numbering: steps through the items from the
// first one and stops at the first result that does not wait for a second
// code-4 event, or at the last item. So the first code-4 event of a pair
// that will complete already carries the new number. A non-empty sequence
// always takes at least one step; an empty one gives the detector unchanged.
template <class CodeOf, std::input_iterator It, std::sentinel_for<It> End>
BlockDetector detectorPreview(CodeOf&& codeOf, It first, End last, BlockDetector d) {
    for (; first != last; ++first) {
        d = blockDetectStep(codeOf(*first), d);
        if (d.bt_state != BlockDetectorState::BtWaitForSecond4) return d;
    }
    return d;
}

template <class CodeOf, std::ranges::input_range Items>
BlockDetector detectorPreview(CodeOf&& codeOf, Items&& items, BlockDetector d) {
    return detectorPreview(std::forward<CodeOf>(codeOf), std::ranges::begin(items), std::ranges::end(items), d);
}

}  // namespace svx
