#include "textbase/limits.h"

#include <gtest/gtest.h>

#include "platform/test_host.h"
#include "textbase/runtime.h"
#include "tests/support/stop_code.h"

namespace textbase {
namespace {

// An empty value means dos. The whole text has to match apart from case, so "dos " with a trailing
// space is unknown.
TEST(Limits, TheSettingNamesDosOrLargeInAnyCase) {
  struct Case {
    const char* value;
    bool known, large;
  } cases[] = {{"", true, false},      {"dos", true, false},   {"DOS", true, false}, {"large", true, true},
               {"Large", true, true},  {"big", false, false},  {"dos ", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::optional<Limits> l = limits_named(c.value);
    ASSERT_EQ(l.has_value(), c.known);
    if (l) {
      EXPECT_EQ(l->large, c.large);
    }
  }
  EXPECT_EQ(kDosLimits.documents, 1024);
  EXPECT_EQ(kDosLimits.sort_capacity, 8192);
  EXPECT_EQ(kLargeLimits.documents, 65535);
  EXPECT_EQ(kLargeLimits.sort_capacity, 0);
}

TEST(Limits, AreReadOnceUnlessTheCallerSetThem) {
  platform::TestHost host;
  host.settings["QUOR_LIMITS"] = "large";
  Runtime rt(host);
  EXPECT_TRUE(LIMITS(rt).large);
  host.settings["QUOR_LIMITS"] = "dos";
  EXPECT_TRUE(LIMITS(rt).large);

  // A caller's choice stands whatever the setting says, a bad one included.
  host.settings["QUOR_LIMITS"] = "nonsense";
  Runtime chosen(host);
  chosen.limits = kLargeLimits;
  EXPECT_TRUE(LIMITS(chosen).large);

  Runtime bad(host);
  EXPECT_EQ(testsupport::stop_code([&] { LIMITS(bad); }), 1);
  EXPECT_EQ(host.output, "*ERROR* QUOR_LIMITS=nonsense is not a known setting: use dos (the default) or large.\n");
}

}  // namespace
}  // namespace textbase
