// Each test notes its name and the mutant switched on (TAVO_MUTANT) in the
// file VALG_SPOR names, so the runner's test sees which tests ran for which
// mutant.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "to.h"

extern char **environ;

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

// Runs only in the program that Andet.Barn starts.
TEST(Andet, BarnSelv) {
  if (!std::getenv("VALG_BARN")) return;
  Spor();
  EXPECT_TRUE(Tredje(3));
  EXPECT_FALSE(Tredje(2));
}

// Starts the program again for one test of its own, as a test of the same
// files written by two program starts does.
TEST(Andet, Barn) {
  Spor();
  std::vector<std::string> miljoe{"VALG_BARN=1"};
  for (char **e = environ; *e; ++e) miljoe.push_back(*e);
  std::vector<char *> env;
  for (std::string &s : miljoe) env.push_back(s.data());
  env.push_back(nullptr);
  char program[] = "/proc/self/exe", filter[] = "--gtest_filter=Andet.BarnSelv";
  char *argv[] = {program, filter, nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program, nullptr, nullptr, argv, env.data()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
