#pragma once
// Cell-format records (XF) in the BIFF8 (20 bytes) and BIFF5 (16 bytes)
// layouts. The caller picks the decoder by the workbook's version.

#include <cstdint>

#include "xls/Data/XLS/FromByteString.h"

namespace svx {

// One XF record; every value as stored, widened without sign. The BIFF5
// layout fills the first four fields only (xf_align is the whole 16-bit word
// there) and leaves the others 0.
struct Xf {
    std::int64_t xf_font = 0;
    std::int64_t xf_format = 0;
    std::int64_t xf_type = 0;
    std::int64_t xf_align = 0;
    std::int64_t xf_rotation = 0;
    std::int64_t xf_ident = 0;
    std::int64_t xf_usedattr = 0;
    std::int64_t xf_linestyle = 0;
    std::int64_t xf_linecolor = 0;
    std::int64_t xf_groundcolor = 0;
};

// OK (the payload after the layout, record) or the failure of a short payload.
Parsed<Xf> readXf8(ByteString payload);
Parsed<Xf> readXf5(ByteString payload);

// The same two decoders as parsers.
FBS<Xf> takeXf8();
FBS<Xf> takeXf5();

}  // namespace svx
