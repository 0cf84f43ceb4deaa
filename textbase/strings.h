// The string routines the programs share. Only the ASCII letters change case.
#pragma once

#include <string>
#include <string_view>

namespace textbase {

std::string TRIMLEFT(std::string_view s);
std::string TRIMRIGHT(std::string_view s);
std::string TRIM(std::string_view s);
std::string NOBLANKS(std::string_view s);
std::string UPPERCASE(std::string_view s);
char LOWERLETTER(char c);
constexpr char upper_letter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
constexpr bool is_letter(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace textbase
