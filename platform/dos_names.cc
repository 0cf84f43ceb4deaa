#include "platform/dos_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <cctype>
#include <vector>

namespace platform {

namespace {

// The cast matters for bytes above 127: toupper() is undefined for negative values other than EOF.
char fold(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.empty() ? "." : path.c_str(), &st) == 0;
}

bool is_directory(const std::string& path) {
  struct stat st;
  return ::stat(path.empty() ? "." : path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Hands each entry name of folder `dir` (empty: the current one) to `take`
// until it answers false; false when the folder could not be read through.
// Read with getdents64 on a plain descriptor: opendir would stat the
// folder first, a call a lookup has no use for.
template <class Take>
bool each_entry(const std::string& dir, Take take) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  alignas(8) char buf[32768];
  bool whole = true;
  for (bool more = true; more;) {
    ssize_t n = ::getdents64(fd, buf, sizeof buf);
    if (n <= 0) {
      // Zero is the end of the folder and a negative count an error. A stop asked for by `take`
      // leaves `whole` true, so it does not count as a failure.
      whole = n == 0;
      break;
    }
    for (ssize_t at = 0; at < n && more;) {
      const auto* e = reinterpret_cast<const struct dirent64*>(buf + at);
      more = take(static_cast<const char*>(e->d_name));
      // The records vary in length, so the step comes from the record itself.
      at += e->d_reclen;
    }
  }
  ::close(fd);
  return whole;
}

// The entry of `dir` whose name matches `want` ignoring case; empty if none.
std::string find_ignoring_case(const std::string& dir, const std::string& want) {
  // When several entries differ only in case, the first in the folder's own order wins. An
  // unreadable folder gives an empty result, the same as no match.
  std::string found;
  each_entry(dir, [&](const char* name) {
    if (!same_name_ignoring_case(name, want)) return true;
    found = name;
    return false;
  });
  return found;
}

}  // namespace

std::vector<std::string> folded_names_in(const std::string& dir, bool& listed) {
  std::vector<std::string> names;
  listed = each_entry(dir, [&](const char* name) {
    names.push_back(folded(name));
    return true;
  });
  // A partial list is dropped, so that callers do not get one that silently lacks names.
  if (!listed) names.clear();
  return names;
}

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

ErrorCode translate_name(std::string_view name, const DriveLookup& drives, std::string& host_path) {
  std::string s(name);
  for (char& c : s)
    if (c == '\\') c = '/';
  // With C mapped to "/data", "c:\docs\a.txt" becomes "/data/docs/a.txt". "c:a.txt" and "c:\a.txt"
  // both give "/data/a.txt", as one leading separator is dropped, and a bare "c:" gives "/data/".
  if (s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]))) {
    std::string root = drives(fold(s[0]));
    if (root.empty()) return kPathNotFound;
    std::string rest = s.substr(2);
    if (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
    if (root.back() != '/') root.push_back('/');
    s = rest.empty() ? root : root + rest;
  }
  host_path = s;
  return kOk;
}

void split_path(const std::string& host_path, std::string& dir, std::string& last) {
  size_t slash = host_path.rfind('/');
  if (slash == std::string::npos) {
    dir.clear();
    last = host_path;
  } else {
    // The slash stays with the directory, so dir + last is again the whole path: "/data/a.txt"
    // splits into "/data/" and "a.txt".
    dir = host_path.substr(0, slash + 1);
    last = host_path.substr(slash + 1);
  }
}

ErrorCode resolve_existing(const std::string& host_path, bool for_create, std::string& resolved,
                           bool known_missing) {
  if (!for_create && !known_missing && exists(host_path)) {
    resolved = host_path;
    return kOk;
  }
  // Walk the components, matching each one without regard to case.
  std::vector<std::string> parts;
  std::string cur;
  bool absolute = !host_path.empty() && host_path[0] == '/';
  // The loop runs one past the end so that the last component is stored too. "a/b/" gives "a", "b"
  // and an empty part, which makes "b" a component that must be a directory.
  for (size_t i = absolute ? 1 : 0; i <= host_path.size(); ++i) {
    if (i == host_path.size() || host_path[i] == '/') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(host_path[i]);
    }
  }
  std::string path = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    bool last = i + 1 == parts.size();
    if (part.empty()) {
      if (last) break;  // a trailing separator
      continue;
    }
    std::string next = path + part;
    // The new name is joined without a lookup, so an entry that differs only in case does not
    // change its spelling.
    if (last && for_create) {
      path = next;
      break;
    }
    // The whole name was found missing above: not asked again.
    const bool whole_missing = last && !for_create && next == host_path;
    if (whole_missing || !exists(next) || part == "." || part == "..") {
      if (part != "." && part != "..") {
        // `path` holds the components already matched, in their spelling on disk. For
        // "/data/DOCS/A.TXT" with docs/a.txt on disk it grows from "/data/" to "/data/docs/", and
        // then a.txt is looked for there.
        std::string match = find_ignoring_case(path, part);
        if (match.empty()) {
          resolved = host_path;
          return last ? kFileNotFound : kPathNotFound;
        }
        next = path + match;
      }
    }
    if (!last && !is_directory(next)) {
      resolved = host_path;
      return kPathNotFound;
    }
    path = last ? next : next + "/";
  }
  // Only an empty host_path leaves `path` empty here.
  resolved = path.empty() ? host_path : path;
  return kOk;
}

std::string folded(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = fold(c);
  return out;
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
  // "*.*" needs its own case, since the loop below would demand a dot and refuse "README".
  if (pattern == "*.*" || pattern == "*") return true;
  // Iterative glob match with one star backtrack point.
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last star takes one more character and the rest of the pattern is tried
      // again. For "*.txt" and "a.b.txt" the first dot matches but "t" meets "b", so the star
      // grows until it covers "a.b".
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // What is left of the pattern after its stars must be nothing: "a?" does not match "a".
  return p == pattern.size();
}

// The random letters of a temporary name (PosixHost::temp_name_for).
constexpr size_t kTempLetters = 12;

std::string name_without_temp_part(std::string_view name) {
  // The last component only: a folder's name is never a temporary one.
  const size_t last = name.find_last_of("/\\");
  const size_t from = last == std::string_view::npos ? 0 : last + 1;
  for (size_t mark = name.rfind(".~"); mark != std::string_view::npos && mark >= from;
       mark = mark == 0 ? std::string_view::npos : name.rfind(".~", mark - 1)) {
    size_t i = mark + 2;
    const size_t digits = i;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
    // ~<pid>.<letters>, and the ~<pid>_<n> of earlier releases.
    if (i == digits || i + 1 >= name.size() || (name[i] != '.' && name[i] != '_')) continue;
    const bool letters = name[i] == '.';
    const size_t start = ++i;
    auto fits = [letters](unsigned char c) {
      return letters ? std::islower(c) || std::isdigit(c) : std::isdigit(c) != 0;
    };
    while (i < name.size() && fits(static_cast<unsigned char>(name[i]))) ++i;
    if (letters ? i - start != kTempLetters : i == start) continue;
    // The temporary part ends the name, or an extension follows it (the
    // work files of a run named from a temporary base: BASE.~<pid>.<x>.I$A).
    if (i < name.size() && name[i] != '.') continue;
    return std::string(name.substr(0, mark)) + std::string(name.substr(i));
  }
  return std::string(name);
}

}  // namespace platform
