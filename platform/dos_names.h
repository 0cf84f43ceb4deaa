// Turning the names the programs form (DOS style) into host paths, and the
// DOS wildcard match of directory searches.
#pragma once

#include <functional>
#include <string>
#include <vector>
#include <string_view>

#include "platform/host.h"

namespace platform {

// Looks up the host directory of a drive letter; empty when unmapped.
using DriveLookup = std::function<std::string(char drive)>;

// The name with `\` turned into `/` and a drive prefix replaced by its host
// directory. An unmapped drive gives kPathNotFound.
ErrorCode translate_name(std::string_view name, const DriveLookup& drives, std::string& host_path);

// Resolves an existing file or directory: the exact path first, then a
// case-insensitive match of each component. When `for_create` is set the
// last component is kept as given (only the directories are matched).
// Gives kPathNotFound when a directory on the way is missing and
// kFileNotFound when only the last component is. `known_missing`: the
// exact path was just found missing, and is not asked again.
ErrorCode resolve_existing(const std::string& host_path, bool for_create, std::string& resolved,
                           bool known_missing = false);

// DOS wildcard match, case-insensitive: `?` one character, `*` any run,
// and `*.*` every name.
bool wildcard_match(std::string_view pattern, std::string_view name);

// Case-insensitive comparison of two names (ASCII letters only fold).
bool same_name_ignoring_case(std::string_view a, std::string_view b);
// The name with its letters folded as that comparison folds them.
std::string folded(std::string_view name);
// Every name in folder `dir` (empty: the current one), folded; `listed` is
// false when the folder could not be read through.
std::vector<std::string> folded_names_in(const std::string& dir, bool& listed);

// The name a temporary name of Host::temp_name_for stands for, without its
// temporary part (BASE.EXT.~<process id>.<letters> gives BASE.EXT, and a
// work file named from a temporary base, BASE.~<process id>.<letters>.I$A,
// gives BASE.I$A): the file the user knows, for messages. Any other name
// comes back whole.
std::string name_without_temp_part(std::string_view name);

// Splits a host path into its directory (empty for the current one) and
// its last component.
void split_path(const std::string& host_path, std::string& dir, std::string& last);

}  // namespace platform
