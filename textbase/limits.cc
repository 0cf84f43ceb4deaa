/*
 * Resolves the limits on first use and stores them in the Runtime, so later calls neither read nor
 * parse the setting again.
 */
#include "textbase/limits.h"

#include <cctype>

#include "textbase/runtime.h"

namespace textbase {

namespace {

std::string lower(std::string s) {
  // tolower accepts only EOF and unsigned char values, so a char that may be negative is converted
  // first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::optional<Limits> limits_named(const std::string& value) {
  std::string v = lower(value);
  if (v.empty() || v == "dos") return kDosLimits;
  if (v == "large") return kLargeLimits;
  return std::nullopt;
}

std::string bad_limits_message(const std::string& value) {
  return std::string(kLimitsSetting) + "=" + value + " is not a known setting: use dos (the default) or large.";
}

const Limits& LIMITS(Runtime& rt) {
  if (!rt.limits) {
    std::string value = rt.host.setting(kLimitsSetting);
    std::optional<Limits> chosen = limits_named(value);
    // The stop does not return, so chosen holds a value below.
    if (!chosen) ERRORSTOP(rt, bad_limits_message(value));
    rt.limits = *chosen;
  }
  return *rt.limits;
}

}  // namespace textbase
