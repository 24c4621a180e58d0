/*
 * Drives RateMeter through scripted position samples after Start at 0 ms and checks its rate, its
 * seconds left and its status text. The rate counts only the last ten seconds of samples, and the
 * time left is the remaining rows divided by that rate.
 */
#include "workspace/rate_meter.h"

#include <gtest/gtest.h>

#include <vector>

namespace seaimport {
namespace {

struct Sample {
  qint64 ms;
  int position;
};

struct Case {
  const char* name;
  int maximum;
  std::vector<Sample> samples;  // after Start at 0 ms
  double rate;
  // -1 is expected whenever the rate is zero, and the text then shows --:--:--.
  qint64 seconds_left;
  const char* text;
};

TEST(RateMeterTest, RateOverTheLastTenSecondsAndTheTimeLeftAtIt) {
  // In "window", rows go from 10 to 110 between 10 s and 20 s, which gives 10 rows/s, and the 890
  // rows left take 89 s. In "hours", 99990 rows at 10 rows/s take 9999 s, shown as 2:46:39. In
  // "stalled", no rows arrive in the last ten seconds, so the rate is 0.
  const Case cases[] = {
      {"no sample yet", 100, {}, 0, -1, "0/100  0.0 rows/s  ETA --:--:--"},
      {"steady", 100, {{1000, 10}, {2000, 20}}, 10, 8, "20/100  10.0 rows/s  ETA 0:00:08"},
      // Only the last ten seconds count: a slow start is forgotten.
      {"window",
       1000,
       {{10000, 10}, {15000, 60}, {20000, 110}},
       10,
       89,
       "110/1000  10.0 rows/s  ETA 0:01:29"},
      {"rounds the time left up", 10, {{3000, 3}}, 1, 7, "3/10  1.0 rows/s  ETA 0:00:07"},
      {"finished", 4, {{2000, 4}}, 2, 0, "4/4  2.0 rows/s  ETA 0:00:00"},
      {"stalled", 50, {{11000, 5}, {22000, 5}}, 0, -1, "5/50  0.0 rows/s  ETA --:--:--"},
      {"hours", 100000, {{1000, 10}}, 10, 9999, "10/100000  10.0 rows/s  ETA 2:46:39"},
  };
  for (const Case& c : cases) {
    RateMeter meter;
    meter.Start(c.maximum, 0);
    for (const Sample& sample : c.samples) meter.Update(sample.position, sample.ms);
    EXPECT_DOUBLE_EQ(meter.Rate(), c.rate) << c.name;
    EXPECT_EQ(meter.SecondsLeft(), c.seconds_left) << c.name;
    EXPECT_EQ(meter.Text().toStdString(), c.text) << c.name;
  }
}

}  // namespace
}  // namespace seaimport
