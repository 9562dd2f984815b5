// The bounded child of tests/barn.h spoken to both ways: lines sent down
// and read back, and every read and write ending at its limit when the
// child stops reading, stops writing or ends, so that a test waits on no
// child for ever.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "../barn.h"

namespace {

using namespace std::chrono_literals;

TEST(BarnLinjer, LinesSentDownComeBackInOrderAndTheEndOfTheLineDownEndsTheChild) {
  barn::Barn b([](int ind, int ud) {
    FILE *i = fdopen(ind, "r"), *u = fdopen(ud, "w");
    char l[64];
    int n = 0;
    while (fgets(l, sizeof l, i)) fprintf(u, "%d %s", ++n, l), fflush(u);
    return 40 + n;
  });
  ASSERT_GT(b.Pid(), 0) << b.Fejl();
  // Two lines in one write, one in two: the reads split at the newlines.
  ASSERT_TRUE(b.Skriv("en\nto\n", 10s)) << b.Stop();
  ASSERT_TRUE(b.Skriv("t", 10s)) << b.Stop();
  ASSERT_TRUE(b.Skriv("re\n", 10s)) << b.Stop();
  EXPECT_EQ(b.LaesLinje(10s), "1 en");
  EXPECT_EQ(b.LaesLinje(10s), "2 to");
  EXPECT_EQ(b.LaesLinje(10s), "3 tre");
  b.LukNed();
  const barn::Udfald u = b.Vent(10s);
  EXPECT_EQ(u.fejl, "");
  EXPECT_EQ(u.kode, 43);
}

// A child that stops taking lines, stops answering, or ends: each read and
// write comes back by its limit, with why.
TEST(BarnLinjer, AReadOrWriteEndsAtItsLimitWhenTheChildStopsOrEnds) {
  struct Tilfaelde {
    const char *navn;
    int (*barn)(int, int);
    bool skriv;          // a write of more than a pipe holds, else a read of a line
    const char *hvorfor;  // in Stop
  };
  const Tilfaelde tilfaelde[] = {
      {"reads nothing", [](int, int) { return pause(), 0; }, true, "took no more within 2 s"},
      {"has ended", [](int, int) { return 0; }, true, "ended or closed its end"},
      {"writes half a line", [](int, int ud) { return write(ud, "halv", 4), pause(), 0; }, false,
       "no whole line within 2 s (only \"halv\")"},
      {"ends after half a line", [](int, int ud) { return static_cast<int>(write(ud, "halv", 4)) * 0; }, false,
       "ended or closed its end before a whole line (only \"halv\")"},
  };
  for (const Tilfaelde &t : tilfaelde) {
    SCOPED_TRACE(t.navn);
    barn::Barn b(t.barn);
    ASSERT_GT(b.Pid(), 0) << b.Fejl();
    const auto t0 = std::chrono::steady_clock::now();
    if (t.skriv) EXPECT_FALSE(b.Skriv(std::string(1 << 20, 'x'), 2s));
    else EXPECT_EQ(b.LaesLinje(2s), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 10s);
    EXPECT_NE(b.Stop().find(t.hvorfor), std::string::npos) << b.Stop();
  }
}

}  // namespace
