#pragma once
// A scratch folder made the current one for each test of the file calls,
// with the drive table reset on both sides. A test may leave files it made
// read-only or a fault armed: the folder still goes, and the fault with it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "pathmap.h"
#include "tavo/test_file.h"

class SkrabMappe : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tavo_kernel_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    char real[4096];
    ASSERT_NE(realpath(tmpl, real), nullptr);  // getcwd answers the real path
    dir_ = real;
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    oldCwd_ = buf;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    tavo::ResetDrives();
  }
  void TearDown() override {
    tavo::test::ClearFileFault();
    tavo::ResetDrives();
    ASSERT_EQ(chdir(oldCwd_.c_str()), 0);
    std::string cmd = "chmod -R u+w '" + dir_ + "' && rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  void Put(const std::string &rel, const std::string &bytes) {
    std::ofstream(dir_ + "/" + rel, std::ios::binary) << bytes;
  }
  std::string Get(const std::string &rel) {
    std::ifstream in(dir_ + "/" + rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The name itself, a link not followed.
  bool Exists(const std::string &rel) {
    struct stat st;
    return lstat((dir_ + "/" + rel).c_str(), &st) == 0;
  }
  void Mkdir(const std::string &rel) { ASSERT_EQ(mkdir((dir_ + "/" + rel).c_str(), 0755), 0); }
  std::string dir_, oldCwd_;
};
