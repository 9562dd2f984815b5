// Each test notes its name and the mutant switched on (TAVO_MUTANT) in the
// file VALG_SPOR names, so the runner's test sees which tests ran for which
// mutant.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "to.h"

namespace {
void Spor() {
  const char *fil = std::getenv("VALG_SPOR");
  if (!fil) return;
  const testing::TestInfo *t = testing::UnitTest::GetInstance()->current_test_info();
  if (FILE *f = std::fopen(fil, "a")) {
    const char *m = std::getenv("TAVO_MUTANT");
    std::fprintf(f, "%s.%s %s\n", t->test_suite_name(), t->name(), m ? m : "-");
    std::fclose(f);
  }
}
}  // namespace

TEST(To, Under) {
  Spor();
  EXPECT_TRUE(Under(1, 2));
  EXPECT_FALSE(Under(2, 2));
}

TEST(To, Over) {
  Spor();
  EXPECT_TRUE(Over(3, 2));
  EXPECT_FALSE(Over(2, 2));
}

// Stores a value without looking at it: the test after it does.
TEST(To, Gemmer) {
  Spor();
  Gem(1);
}

TEST(To, Gemt) {
  Spor();
  EXPECT_EQ(gemt, 2);
}

TEST(Andet, Intet) { Spor(); }
