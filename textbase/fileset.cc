/*
 * Builds a textbase's file names by plain concatenation; only base_name_of cuts to kBaseNameMax,
 * and SETNAMES uses whatever length of base it is given.
 */
#include "textbase/fileset.h"

namespace textbase {

std::string base_name_of(std::string_view parameter) {
  return std::string(parameter.substr(0, kBaseNameMax));
}

FileNames SETNAMES(std::string_view base) {
  FileNames n;
  n.base = std::string(base);
  n.qud = n.base + ".QUD";
  n.qut = n.base + ".QUT";
  n.qum = n.base + ".QUM";
  n.qux = n.base + ".QUX";
  n.quq = n.base + ".QUQ";
  n.qui = n.base + ".QUI";
  n.qul = n.base + ".QUL";
  n.qun = n.base + ".QUN";
  n.quw = n.base + ".QUW";
  return n;
}

}  // namespace textbase
