// The run timer behind every closing report: seconds since midnight with
// hundredths, the last interval and the running total, each also split into
// whole minutes and remaining seconds.
#pragma once

#include "platform/host.h"

namespace textbase {

struct RunTimer {
  double start = 0, stop = 0;
  double interval = 0, interval_minutes = 0, interval_seconds = 0;
  double total = 0, total_minutes = 0, total_seconds = 0;
};

// Seconds since midnight of a time of day, hundredths included.
double seconds_of_day(const platform::DateTime& t);

void TIMERRESET(RunTimer& timer);
void TIMERSTART(RunTimer& timer, platform::Host& host);
// An interval that passes midnight (stop below start) counts 24 hours more.
void TIMERSTOP(RunTimer& timer, platform::Host& host);

}  // namespace textbase
