// Paths of source files as quor shows them: as ripgrep does, relative to
// the current folder when the file lies below it, else as recorded.
#pragma once

#include <string>
#include <string_view>

namespace quor {

// The current folder, as an absolute path ("" when it cannot be known).
std::string current_folder();

// The path to show for a file recorded as `path` by a build run in
// `folder`, seen from the current folder `here`: `path` itself when the
// two folders are the same; else the file's absolute path, made relative
// to `here` when it lies below it.
std::string shown_path(std::string_view path, std::string_view folder, std::string_view here);

// The path to open for that file from `here`.
std::string open_path(std::string_view path, std::string_view folder, std::string_view here);

}  // namespace quor
