#include "quor/progress.h"

#include <cstdio>

#include "textbase/timer.h"

namespace quor {

namespace {

constexpr double kRedrawSeconds = 0.1;

std::string clock_text(double seconds) {
  // Half a second is added so that the cast rounds to the nearest second: 59.6 becomes 60 and
  // prints as "1:00".
  long s = static_cast<long>(seconds + 0.5);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
  return buf;
}

}  // namespace

double Progress::now() { return textbase::seconds_of_day(host_.now()); }

std::string Progress::line_text(std::string_view name, std::string_view unit, int64_t done, int64_t total,
                                double elapsed) {
  char buf[160];
  int percent = total > 0 ? static_cast<int>(done * 100 / total) : 0;
  std::snprintf(buf, sizeof buf, "%-8.*s %lld of %lld %.*s  %3d%%", int(name.size()), name.data(),
                static_cast<long long>(done), static_cast<long long>(total), int(unit.size()), unit.data(), percent);
  std::string text = buf;
  // The time left, once the phase has run long enough to have a rate: a
  // hundredth of its units done (the first few, slowed by the start, would
  // promise hours), or ten seconds gone.
  if (done > 0 && done < total && elapsed >= 0.5 && (done * 100 >= total || elapsed >= 10))
    text += "  " + clock_text(elapsed * static_cast<double>(total - done) / static_cast<double>(done)) + " left";
  return text;
}

void Progress::phase(std::string_view name, std::string_view unit, int64_t total) {
  if (!on_) return;
  name_ = name;
  unit_ = unit;
  total_ = total;
  started_ = now();
  last_draw_ = -1;
  update(0);
}

void Progress::update(int64_t done) {
  if (!on_) return;
  double t = now();
  if (t < started_) t += 86400;  // past midnight
  // The update that reaches the total is drawn however soon it comes, so a phase ends showing
  // 100%.
  if (last_draw_ >= 0 && t - last_draw_ < kRedrawSeconds && done < total_) return;
  last_draw_ = t;
  std::string text = line_text(name_, unit_, done, total_, t - started_);
  size_t width = text.size();
  // Blanks over what is left of a longer earlier line.
  if (width < width_) text.append(width_ - width, ' ');
  width_ = width;
  host_.err("\r" + text);
  drawn_ = true;
}

void Progress::clear() {
  if (!on_ || !drawn_) return;
  host_.err("\r" + std::string(width_, ' ') + "\r");
  drawn_ = false;
  width_ = 0;
}

}  // namespace quor
