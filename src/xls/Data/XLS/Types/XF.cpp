/*
 * Decodes a cell-format payload front to back into an Xf, one function per record layout, each
 * also offered as a parser.
 */
#include "xls/Data/XLS/Types/XF.h"

#include "xls/Data/XLS/Types/PayloadReader.h"

namespace svx {

Parsed<Xf> readXf8(ByteString payload) {
    PayloadReader r(std::move(payload));
    Xf x;
    x.xf_font = r.word();
    x.xf_format = r.word();
    x.xf_type = r.word();
    x.xf_align = r.byte();
    x.xf_rotation = r.byte();
    x.xf_ident = r.byte();
    x.xf_usedattr = r.byte();
    x.xf_linestyle = r.dword();
    x.xf_linecolor = r.dword();
    x.xf_groundcolor = r.word();
    return std::move(r).result(x);
}

Parsed<Xf> readXf5(ByteString payload) {
    PayloadReader r(std::move(payload));
    Xf x;
    x.xf_font = r.word();
    x.xf_format = r.word();
    x.xf_type = r.word();
    x.xf_align = r.word();
    // These four words must still be consumed: they complete the 16 bytes of the BIFF5 layout, so
    // a payload of only 10 bytes fails.
    for (int i = 0; i < 4; ++i) r.word();  // read, but no field of ours
    return std::move(r).result(x);
}

FBS<Xf> takeXf8() { return FBS<Xf>(&readXf8); }
FBS<Xf> takeXf5() { return FBS<Xf>(&readXf5); }

}  // namespace svx
