#pragma once
// Opening a compound file held in memory: the header checks, the sector
// allocation tables (master table in the header and in its extension
// sectors, short-sector table) and the directory with the short-stream
// container.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "xls/Data/XLS/OLE2/Header.h"
#include "xls/Data/XLS/OLE2/OLE2.h"
#include "xls/Data/XLS/OLE2/OleStream.h"

namespace svx {

// The header checks, then the sector tables.
Failable<OLE2> ole2_read_header(const OLE2& ole);
// The directory: every entry by name, and the short-stream container.
Failable<OLE2> ole2_read_body(const OLE2& ole);
Failable<OLE2> ole2_read_header_and_body(const OLE2& ole);
Failable<OLE2> ole2_open_buffer(ByteString bytes);
// Reads the file (see ole2_readFile), then opens its bytes. A file that
// cannot be read raises FileSystemError.
Failable<OLE2> ole2_open_file(const std::string& path);

// The bytes of a compound file on disk, for opening. The signature is
// checked as soon as the header is read: a file without it is not read
// further, and the bytes given are its header alone, which fail the header
// checks as the whole file would. FileSystemError as readFileBlock.
ByteString ole2_readFile(const std::string& path);

// The sector tables. The master-table count must lie between 1 and the
// larger of 109 and the number of sectors of the file (and not above
// maxMsatCount).
Failable<OLE2> read_MSAT(const OLE2& ole, const OLE2Header& header);
Failable<std::pair<std::int64_t, OLE2>> read_MSAT_header(const OLE2& ole, const OLE2Header& header,
                                                         std::int64_t count);
// Follows the extension chain; a chain that returns to a sector already read
// fails ("extension sector loop detected at sector <id>").
Failable<OLE2> read_MSAT_body(const OLE2& ole, std::int64_t n, std::int64_t c);
Failable<OLE2> read_MSAT_trailer(const OLE2& ole);
Failable<std::vector<std::int64_t>> read_sectorIds(const OLE2& ole, const std::vector<std::int64_t>& ids);

}  // namespace svx
