#include "xls/Data/XLS/Types/SST.h"

#include <algorithm>
#include <cstring>

#include "table/Utf8.h"
#include "xls/Data/XLS/Types/PayloadReader.h"

namespace svx {

Parsed<SST> readSST(ByteString payload) {
    PayloadReader r(std::move(payload));
    SST s;
    s.sst_num = r.dword();
    s.sst_numofstr = r.dword();
    ByteString data = r.all();
    if (!r.failed()) s.sst_buffer.push_back(std::move(data));
    return std::move(r).result(std::move(s));
}

std::int64_t FromByteString<SST>::byteCount(const SST& s) {
    std::int64_t n = 8;
    for (const auto& p : s.sst_buffer) n += p.length();
    return n;
}

SST addSstContinue(SST sst, ByteString continuePayload) {
    sst.sst_buffer.push_back(std::move(continuePayload));
    return sst;
}

namespace {

// A read position in the pieces; reads of fixed fields run across piece ends.
class PieceCursor {
public:
    explicit PieceCursor(const std::vector<ByteString>& pieces) : pieces_(pieces) {}

    bool byte(std::uint8_t& out) {
        if (!settle()) return false;
        out = pieces_[piece_][pos_++];
        return true;
    }
    bool word(std::uint16_t& out) {
        if (piece_ < pieces_.size() && pieces_[piece_].size() - pos_ >= 2) {
            const std::uint8_t* d = pieces_[piece_].data() + pos_;
            out = le16(d);
            pos_ += 2;
            return true;
        }
        std::uint8_t two[2];
        if (!byte(two[0]) || !byte(two[1])) return false;
        out = le16(two);
        return true;
    }
    bool dword(std::uint32_t& out) {
        std::uint16_t lo, hi;
        if (!word(lo) || !word(hi)) return false;
        out = static_cast<std::uint32_t>(lo) | (static_cast<std::uint32_t>(hi) << 16);
        return true;
    }
    bool skip(std::uint64_t n) {
        while (n > 0) {
            if (!settle()) return false;
            const std::uint64_t k = std::min<std::uint64_t>(n, pieces_[piece_].size() - pos_);
            pos_ += static_cast<std::size_t>(k);
            n -= k;
        }
        return true;
    }

    // The bytes left in the current piece, after moving past used-up
    // pieces (as every field read does first); `avail` 0 at the end.
    const std::uint8_t* rest(std::size_t& avail) {
        if (!settle()) {
            avail = 0;
            return nullptr;
        }
        avail = pieces_[piece_].size() - pos_;
        return pieces_[piece_].data() + pos_;
    }
    // Moves on by n bytes of the current piece (n at most what rest gave).
    void advance(std::size_t n) { pos_ += n; }

    // The next n bytes when the current piece holds them all (the cursor
    // moves past them), else nullptr (the cursor stays).
    const std::uint8_t* take(std::size_t n) {
        if (piece_ >= pieces_.size() || pieces_[piece_].size() - pos_ < n) return nullptr;
        const std::uint8_t* p = pieces_[piece_].data() + pos_;
        pos_ += n;
        return p;
    }

    // The characters of one string, honouring the option byte that starts a
    // piece in the middle of them.
    bool characters(std::uint16_t count, bool wide, std::string& text) {
        Utf16ToUtf8 sink(text);
        std::size_t remaining = count;
        while (remaining > 0) {
            if (piece_ >= pieces_.size()) return false;
            const ByteString& p = pieces_[piece_];
            std::size_t avail = p.size() - pos_;
            if (avail == 0) {
                ++piece_;
                pos_ = 0;
                if (piece_ >= pieces_.size() || pieces_[piece_].empty()) return false;
                wide = (pieces_[piece_][0] & 0x01) != 0;
                pos_ = 1;
                continue;
            }
            const std::size_t width = wide ? 2 : 1;
            const std::size_t k = std::min(avail / width, remaining);
            if (k == 0) return false;  // one byte left where a 16-bit character is due
            const std::uint8_t* d = p.data() + pos_;
            if (wide) {
                for (std::size_t i = 0; i < k; ++i)
                    sink.unit(le16(d + 2 * i));
            } else {
                sink.finish();  // a high surrogate before 8-bit characters is alone
                appendLatin1(text, std::string_view(reinterpret_cast<const char*>(d), k));
            }
            pos_ += k * width;
            remaining -= k;
        }
        sink.finish();
        return true;
    }

private:
    // Moves past used-up pieces; false when no byte is left at all.
    bool settle() {
        while (piece_ < pieces_.size() && pos_ >= pieces_[piece_].size()) {
            ++piece_;
            pos_ = 0;
        }
        return piece_ < pieces_.size();
    }

    const std::vector<ByteString>& pieces_;
    std::size_t piece_ = 0;
    std::size_t pos_ = 0;
};

}  // namespace

bool continuedCharacters(const std::vector<ByteString>& pieces, std::uint16_t count, bool wide, std::string& text) {
    return PieceCursor(pieces).characters(count, wide, text);
}

namespace {

// The parse of parseSstStrings. Each string goes to the sink: 8-bit
// characters that lie whole in one piece as those bytes (sink.latin1), every
// other string decoded (sink.text, a reused buffer, valid during the call).
template <class Sink>
void parseSstPieces(const std::vector<ByteString>& pieces, Sink& sink) {
    PieceCursor cur(pieces);
    std::string text;
    for (;;) {
        // Most strings lie whole in one piece, 8-bit characters as a rule:
        // such a string is read straight from the piece. Its fields and
        // characters are those the reads below would take, as none of them
        // reaches a piece end.
        std::size_t avail = 0;
        if (const std::uint8_t* p = cur.rest(avail); avail >= 3 && (p[2] & 0x01) == 0) {
            const std::uint16_t count = le16(p);
            const std::uint8_t options = p[2];
            const bool rich = (options & 0x08) != 0;
            const bool extended = (options & 0x04) != 0;
            const std::size_t head = 3 + (rich ? 2 : 0) + (extended ? 4 : 0);
            if (avail >= head) {
                const std::uint64_t trail =
                    (rich ? 4ull * le16(p + 3) : 0) + (extended ? le32(p + 3 + (rich ? 2 : 0)) : 0);
                if (head + count + trail <= avail) {
                    sink.latin1(p + head, count);
                    cur.advance(head + count + static_cast<std::size_t>(trail));
                    continue;
                }
            }
        }
        std::uint16_t count = 0;
        std::uint8_t options = 0;
        if (!cur.word(count) || !cur.byte(options)) break;
        std::uint16_t runs = 0;
        std::uint32_t extSize = 0;
        if ((options & 0x08) && !cur.word(runs)) break;
        if ((options & 0x04) && !cur.dword(extSize)) break;
        const bool wide = (options & 0x01) != 0;
        const std::uint8_t* bytes = wide ? nullptr : cur.take(count);
        if (!bytes) {
            text.clear();
            if (!cur.characters(count, wide, text)) break;
        }
        if (!cur.skip(4ull * runs) || !cur.skip(extSize)) break;
        if (bytes)
            sink.latin1(bytes, count);
        else
            sink.text(std::string_view(text));
    }
}

std::size_t pieceBytes(const std::vector<ByteString>& pieces) {
    std::size_t bytes = 0;
    for (const ByteString& p : pieces) bytes += p.size();
    return bytes;
}

// Room for the count the table claims, as far as its bytes can hold strings
// (3 bytes at least each); it only spares growing the list.
std::size_t expectedCount(std::int64_t expected, std::size_t bytes) {
    return expected > 0 ? std::min(static_cast<std::size_t>(expected), bytes / 3) : 0;
}

}  // namespace

std::vector<std::string> parseSstStrings(const std::vector<ByteString>& pieces, std::int64_t expected) {
    std::vector<std::string> strings;
    strings.reserve(expectedCount(expected, pieceBytes(pieces)));
    struct Sink {
        std::vector<std::string>& out;
        void latin1(const std::uint8_t* b, std::size_t n) {
            out.push_back(latin1ToUtf8(std::string_view(reinterpret_cast<const char*>(b), n)));
        }
        void text(std::string_view t) { out.emplace_back(t); }
    } sink{strings};
    parseSstPieces(pieces, sink);
    return strings;
}

SharedTexts parseSstTexts(const std::vector<ByteString>& pieces, std::int64_t expected) {
    const std::size_t bytes = pieceBytes(pieces);
    // The texts take about the bytes of the pieces: each string's 3 header
    // bytes become a 4-byte length; 8-bit characters beyond ASCII and
    // 16-bit ones change size in UTF-8, either way.
    SharedTexts::Builder texts(expectedCount(expected, bytes), bytes + bytes / 8);
    struct Sink {
        SharedTexts::Builder& out;
        void latin1(const std::uint8_t* b, std::size_t n) {
            char* at = out.prepare(2 * n);
            out.commit(static_cast<std::size_t>(writeLatin1(at, b, n) - at));
        }
        void text(std::string_view t) { out.add(t); }
    } sink{texts};
    parseSstPieces(pieces, sink);
    return std::move(texts).finish();
}

Failable<SST> parseSST(SST sst) {
    sst.sst_strings = parseSstTexts(sst.sst_buffer, sst.sst_numofstr);
    sst.sst_buffer.clear();
    sst.sst_buffer.shrink_to_fit();
    return OK(std::move(sst));
}

Failable<std::vector<std::string>> getSstStrings(const SST& sst) { return OK(parseSstStrings(sst.sst_buffer)); }

std::string showsPrec(int d, const SST& x, const std::string& rest) {
    std::string buffer;
    for (const auto& p : x.sst_buffer) buffer.append(p.view());
    std::vector<std::string> strings;
    strings.reserve(x.sst_strings.size());
    for (std::size_t i = 0; i < x.sst_strings.size(); ++i) strings.push_back(showTextLiteral(x.sst_strings[i]));
    std::string s = "SST {sst_num = " + showInteger(0, x.sst_num) + ", sst_numofstr = " +
                    showInteger(0, x.sst_numofstr) + ", sst_buffer = " + showByteLiteral(buffer) +
                    ", sst_strings = " + showListOf(strings) + "}";
    return parenAt(d, std::move(s)) + rest;
}

std::string showsPrec(int d, const Sst& x, const std::string& rest) {
    std::vector<std::string> strings;
    for (const auto& b : x.sst_string) strings.push_back(showBytes(b));
    std::string s = "Sst {sst_count = " + showInteger(0, x.sst_count) + ", sst_lastid = " +
                    showInteger(0, x.sst_lastid) + ", sst_continued = " + showInteger(0, x.sst_continued) +
                    ", sst_lastln = " + showInteger(0, x.sst_lastln) + ", sst_lastrt = " +
                    showInteger(0, x.sst_lastrt) + ", sst_lastsz = " + showInteger(0, x.sst_lastsz) +
                    ", sst_string = " + showListOf(strings) + "}";
    return parenAt(d, std::move(s)) + rest;
}

}  // namespace svx
