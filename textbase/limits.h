// The limits of a run. The DOS edition's tables were sized to its memory;
// the file format itself allows far more (a DOCLINE holds a 16-bit document
// and line number, a TERMREC a 32-bit first citation and a 16-bit count, a
// line address is 32 bits). Every limit that the QUOR_LIMITS setting can
// lift lives here, and every program takes its limits from one Limits value:
//
//   QUOR_LIMITS unset or "dos"  the DOS edition's limits, messages and
//                               behaviour, exactly (kDosLimits);
//   QUOR_LIMITS=large           the format's own ceilings (kLargeLimits);
//   anything else               the error stop at start, naming both values.
//
// A program that runs the others in-process (the quor front door) sets
// Runtime::limits itself; the setting is then not read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class Host;
}

namespace textbase {

struct Runtime;

struct Limits {
  bool large = false;

  // ---- QUORCONV and the document table.
  int32_t documents = 1024;          // documents of a textbase
  size_t directory_entries = 1500;   // files listed from one file pattern; 0 = no cap
  bool split_long_documents = false; // a document of more than 65535 lines goes on as another
  int64_t text_lines = 2147483647;   // lines of <base>.QUT: the 32-bit line address

  // ---- QUORCITE.
  int32_t exclusion_entries = 1024;  // entries of the term exclusion table; 0 = no cap

  // ---- QUORSORT.
  int32_t sort_capacity = 8192;      // CITRECs one hash set may hold; 0 = no cap (external sort)
  // The external sort of the large limits: CITRECs sorted in memory per run,
  // runs merged at once, and hash sets sorted side by side. Together they
  // bound QUORSORT's memory whatever the size of the collection.
  size_t sort_run_records = 1 << 20;
  size_t sort_merge_ways = 64;
  int sort_workers = 3;

  // ---- QUORVIEW.
  int32_t citation_list = 4096;      // DOCLINEs of a Boolean result and of the user citation list
};

// The DOS edition's limits.
inline constexpr Limits kDosLimits{};

// The file format's ceilings.
inline constexpr Limits kLargeLimits{
    .large = true,
    .documents = 65535,
    .directory_entries = 0,
    .split_long_documents = true,
    .text_lines = 2147483647,
    .exclusion_entries = 0,
    .sort_capacity = 0,
    .sort_run_records = 1 << 20,
    .sort_merge_ways = 64,
    .sort_workers = 3,
    .citation_list = 0,
};

// The name of the setting and the text of its error stop.
inline constexpr const char* kLimitsSetting = "QUOR_LIMITS";

// The limits a QUOR_LIMITS value selects: empty or "dos" the DOS limits,
// "large" the large ones (either in any case); nothing for any other value.
std::optional<Limits> limits_named(const std::string& value);

// The message of the error stop for a value that is neither.
std::string bad_limits_message(const std::string& value);

// The limits of this run: Runtime::limits when the caller set it, else the
// host's QUOR_LIMITS setting, read once and kept in Runtime::limits. A value
// that is neither "dos" nor "large" is the error stop. Every program calls
// it at start, right after its banner.
const Limits& LIMITS(Runtime& rt);

}  // namespace textbase
