// Converting the input files into line records of <base>.QUT and the
// document table: one file is one document, one input line one record of
// 80 columns, tabs at 8-column stops, a form feed pads the page to 55 lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "conv/state.h"
#include "textbase/records.h"

namespace conv {

// Allocates the document table, the read buffer, the directory list and the
// output buffer, in this order; a failed allocation is the run-time error
// stop 203.
void allocate_buffers(ConvState& s);

// Converts one listed file into the next document: reports it, opens it
// read-only, checks the document limit (1024: "Maximum document limit
// exceeded."; with the large limits 65535: "Maximum document limit of 65535
// exceeded."), reads it in 61440-byte blocks through the character handler
// and fills its table entry. With the large limits a file of more than 65535
// lines goes on as further documents of the same name, and one line says so:
// "<name>: <n> lines, kept as <k> documents of at most 65535 lines."
void CONVERTDOC(ConvState& s, const platform::FindEntry& entry);

// Starts a document: no lines, no form feed, a fresh line.
void start_document(ConvState& s);

// A document whose bytes the caller supplies (the quor front door reads and
// transcodes its files itself): begin_document counts it and gives it its
// table entry, named by the first 12 characters of `file_name`;
// convert_bytes takes its bytes in order; end_document converts a last line
// without a line end and completes the entry, adding `bytes` to the input
// total. CONVERTDOC is the same three steps over a file it reads.
void begin_document(ConvState& s, std::string_view file_name);
void end_document(ConvState& s, int64_t bytes);
// The character handler over a block of input bytes, in order.
void convert_bytes(ConvState& s, const uint8_t* bytes, size_t count);

// Finishes the line being built into a record and starts a new line.
void ENDLINE(ConvState& s);
// Appends a record to the output buffer and counts it; a full buffer is
// written out. The 65536th line of one document is the error stop
// "Maximum of 65535 lines per document exceeded.", since the line count
// of a document is 16 bits; with the large limits it begins the next
// document instead. A line beyond the 32-bit line address is the error stop
// "Maximum of 2147483647 lines of text exceeded.".
void PUTLINE(ConvState& s, const textbase::LINEREC& record);
// Appends n blank records.
void PADPAGE(ConvState& s, int n);
// Writes the buffered records with one block write (or appends them to
// s.sink when that is set); a short write is the warning "*BIOPUT* Warning:
// Requested # of records not flushed", then the stop "*ERROR* Disk full
// writing <base>.QUT" (textbase/disk_full.h).
void BIOPUT(ConvState& s);
// Writes the document table as DOCRECs to the file `name` (the temporary
// name of <base>.QUD); a short write is "*ERROR* Disk full writing <base>.QUD".
void WRITEDOCINDEX(ConvState& s, const std::string& name);

}  // namespace conv
