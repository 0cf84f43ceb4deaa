// The names of a textbase's files, formed from the base name. The base name
// is the first 64 characters of the parameter as typed; the extension is
// always added whole, so no two names of the set can collide.
#pragma once

#include <string>
#include <string_view>

namespace textbase {

inline constexpr size_t kBaseNameMax = 64;

struct FileNames {
  std::string base;
  std::string qud, qut, qum, qux, quq, qui, qul, qun, quw;
  std::string quc() const { return base + ".QUC"; }
  std::string qup() const { return base + ".QUP"; }
  // The build record of a textbase made by quor build (build_record.h).
  std::string qub() const { return base + ".QUB"; }
};

// The base name kept from a command-line parameter.
std::string base_name_of(std::string_view parameter);

// Forms every name of the set from the (already cut) base name.
FileNames SETNAMES(std::string_view base);

}  // namespace textbase
