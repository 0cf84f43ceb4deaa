/*
 * Measures elapsed time from the host's time of day: after a reset, each start and stop pair gives
 * one interval and adds it to a running total.
 */
#include "textbase/timer.h"

#include <cmath>

namespace textbase {

double seconds_of_day(const platform::DateTime& t) {
  return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.hundredths / 100.0;
}

void TIMERRESET(RunTimer& timer) {
  timer.interval = timer.interval_minutes = timer.interval_seconds = 0;
  timer.total = timer.total_minutes = timer.total_seconds = 0;
}

void TIMERSTART(RunTimer& timer, platform::Host& host) { timer.start = seconds_of_day(host.now()); }

void TIMERSTOP(RunTimer& timer, platform::Host& host) {
  timer.stop = seconds_of_day(host.now());
  timer.interval = timer.stop - timer.start;
  // The date is ignored, so crossing midnight gives a negative difference; one day is added back,
  // and longer spans lose their whole days.
  if (timer.interval < 0) timer.interval += 86400.0;
  timer.total += timer.interval;
  timer.interval_minutes = std::trunc(timer.interval / 60);
  timer.interval_seconds = timer.interval - 60 * timer.interval_minutes;
  timer.total_minutes = std::trunc(timer.total / 60);
  timer.total_seconds = timer.total - 60 * timer.total_minutes;
}

}  // namespace textbase
