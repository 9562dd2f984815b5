// A piece of a test run in a child process made by fork, waited for with a
// limit; a child may also be given lines to read, and every read and write
// between the two has its limit too. The threads the program started are waited for first, so that no
// lock goes into the child held by a thread that does not come along; a
// child that still does not end (a lock taken over all the same, a wait
// that never ends) is killed at the limit and its test fails with what the
// child's threads were doing, instead of stalling the run.
#pragma once

#include <fcntl.h>
#include <pthread.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tavo/traade.h"

namespace barn {

struct Udfald {
  int kode = -1;       // the exit code; -1 when it was killed or ended by a signal
  int signal = 0;      // the signal that ended it
  std::string data;    // what the child wrote to its descriptor
  std::string fejl;    // not empty: why there is no exit code to trust
};

// What each thread of a process waits in: its name, state and kernel wait,
// and where gdb is at hand, the stacks.
inline std::string Traade(pid_t pid) {
  namespace fs = std::filesystem;
  std::string t;
  std::error_code ec;
  const fs::path opgaver = "/proc/" + std::to_string(pid) + "/task";
  for (const auto &e : fs::directory_iterator(opgaver, ec)) {
    auto laes = [&](const char *navn) {
      std::ifstream f(e.path() / navn);
      std::string s;
      std::getline(f, s);
      return s;
    };
    const std::string stat = laes("stat");
    const size_t slut = stat.rfind(')');
    t += "\n  thread " + e.path().filename().string() + " (" + laes("comm") + ") state " +
         (slut != std::string::npos && slut + 2 < stat.size() ? stat.substr(slut + 2, 1) : "?") + " in " + laes("wchan");
  }
  if (access("/usr/bin/gdb", X_OK) == 0) {
    const std::string kmd = "timeout 60 /usr/bin/gdb -p " + std::to_string(pid) +
                            " -batch -ex 'thread apply all bt' 2>/dev/null | grep -E '^(Thread|#)'";
    if (FILE *p = popen(kmd.c_str(), "r")) {
      char linje[512];
      for (int n = 0; n < 400 && fgets(linje, sizeof linje, p); ++n) {
        std::string l = linje;
        if (!l.empty() && l.back() == '\n') l.pop_back();
        t += "\n  " + l;
      }
      pclose(p);
    }
  }
  return t;
}

// A child process running fn(the child's descriptor), whose return is its
// exit code (through _exit: nothing of the parent's runs twice). Made only
// once the program's threads have ended (within frist); a child that was
// not waited for is killed and reaped when this goes, so a test that stops
// early leaves no process behind.
class Barn {
 public:
  explicit Barn(const std::function<int(int)> &fn, std::chrono::milliseconds frist = std::chrono::minutes(5))
      : Barn([&fn](int, int ud) { return fn(ud); }, frist, false) {}

  // A child that also reads: fn(the descriptor of what Skriv sends, the
  // descriptor it writes on).
  explicit Barn(const std::function<int(int, int)> &fn, std::chrono::milliseconds frist = std::chrono::minutes(5))
      : Barn(fn, frist, true) {}

 private:
  Barn(const std::function<int(int, int)> &fn, std::chrono::milliseconds frist, bool medNed) {
    if (const size_t koerer = tavo::VentPaaTraadene(static_cast<DWORD>(frist.count())); koerer != 0) {
      fejl_ = std::to_string(koerer) + " thread(s) of the program still running before the fork:" + Traade(getpid());
      return;
    }
    int roer[2], ned[2] = {-1, -1};
    if (pipe2(roer, O_CLOEXEC) != 0) {
      fejl_ = "no pipe";
      return;
    }
    if (medNed && pipe2(ned, O_CLOEXEC) != 0) {
      close(roer[0]);
      close(roer[1]);
      fejl_ = "no pipe";
      return;
    }
    fflush(nullptr);
    pid_ = fork();
    if (pid_ < 0) {
      for (int fd : {roer[0], roer[1], ned[0], ned[1]})
        if (fd >= 0) close(fd);
      fejl_ = "no child process";
      return;
    }
    if (pid_ == 0) {
      close(roer[0]);
      if (ned[1] >= 0) close(ned[1]);
      _exit(fn(ned[0], roer[1]));
    }
    close(roer[1]);
    // A grandchild that kept the pipe must not hold the reads up.
    fcntl(roer[0], F_SETFL, fcntl(roer[0], F_GETFL) | O_NONBLOCK);
    fd_ = roer[0];
    if (ned[0] >= 0) {
      close(ned[0]);
      // A child that stops reading must not hold the writes up.
      fcntl(ned[1], F_SETFL, fcntl(ned[1], F_GETFL) | O_NONBLOCK);
      ned_ = ned[1];
    }
  }

 public:
  Barn(const Barn &) = delete;
  Barn &operator=(const Barn &) = delete;
  ~Barn() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
    if (ned_ >= 0) close(ned_);
  }

  // The child's pid; not above 0 when there is none (fejl says why).
  pid_t Pid() const { return pid_; }
  const std::string &Fejl() const { return fejl_; }

  // What the child writes, until n bytes came, it closed its end or died,
  // or frist passed: the bytes that came.
  std::string Laes(size_t n, std::chrono::milliseconds frist = std::chrono::minutes(1)) {
    std::string t = rest_.substr(0, n);
    rest_.erase(0, t.size());
    const auto graense = std::chrono::steady_clock::now() + frist;
    while (t.size() < n && std::chrono::steady_clock::now() < graense && LaesMere(&t, n - t.size()) >= 0) {
    }
    return t;
  }

  // The next line the child writes, without its newline, within frist;
  // none when it closed its end or ended first or frist passed (Stop says
  // which).
  std::optional<std::string> LaesLinje(std::chrono::milliseconds frist = std::chrono::minutes(1)) {
    const auto start = std::chrono::steady_clock::now();
    size_t nl;
    while ((nl = rest_.find('\n')) == std::string::npos) {
      if (std::chrono::steady_clock::now() - start >= frist) {
        stop_ = "the child wrote no whole line within " + Sekunder(frist) + (rest_.empty() ? "" : " (only \"" + rest_ + "\")");
        return std::nullopt;
      }
      if (LaesMere(&rest_, 4096) < 0) {
        stop_ = "the child ended or closed its end before a whole line" + (rest_.empty() ? "" : " (only \"" + rest_ + "\")");
        return std::nullopt;
      }
    }
    std::string l = rest_.substr(0, nl);
    rest_.erase(0, nl + 1);
    return l;
  }

  // Sends t down to the child within frist: false when it does not take
  // it all (it stopped reading, it ended, or it was made without a line
  // down); Stop says which.
  bool Skriv(std::string_view t, std::chrono::milliseconds frist = std::chrono::minutes(1)) {
    if (ned_ < 0) {
      stop_ = "the child has no line down";
      return false;
    }
    // A child that ended leaves the pipe without a reader: EPIPE here, not
    // a SIGPIPE that would end the test. The signal is held back in this
    // thread and any that came is taken before it is let go.
    sigset_t pipe, foer;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &foer);
    const auto graense = std::chrono::steady_clock::now() + frist;
    while (!t.empty()) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(graense - std::chrono::steady_clock::now()).count();
      if (ms <= 0) {
        stop_ = "the child took no more within " + Sekunder(frist) + " (" + std::to_string(t.size()) + " bytes unsent)";
        break;
      }
      pollfd p{ned_, POLLOUT, 0};
      if (poll(&p, 1, static_cast<int>(std::min<long long>(ms, 200))) <= 0) continue;
      const ssize_t w = write(ned_, t.data(), t.size());
      if (w > 0) t.remove_prefix(static_cast<size_t>(w));
      else if (w < 0 && errno != EAGAIN && errno != EINTR) {
        stop_ = errno == EPIPE ? "the child ended or closed its end" : "the write failed";
        break;
      }
    }
    const timespec nu{0, 0};
    while (sigtimedwait(&pipe, nullptr, &nu) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &foer, nullptr);
    return t.empty();
  }

  // Ends the line down: the child reads its end.
  void LukNed() {
    if (ned_ >= 0) close(ned_);
    ned_ = -1;
  }

  // Why the last LaesLinje or Skriv came back short.
  const std::string &Stop() const { return stop_; }

  // Ends the child at once (SIGKILL) and reaps it.
  void Draeb() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }

  // Waits at most frist for the child to end, and kills it at the limit.
  Udfald Vent(std::chrono::milliseconds frist = std::chrono::minutes(5)) {
    Udfald u;
    if (pid_ <= 0) {
      u.fejl = fejl_.empty() ? "no child process" : fejl_;
      return u;
    }
    using Ur = std::chrono::steady_clock;
    const auto graense = Ur::now() + frist;
    auto tilbage = [&] {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(graense - Ur::now()).count();
      return static_cast<int>(std::max<long long>(ms, 0));
    };
    bool aaben = true;
    int status = 0;
    bool endt = false;
    while (!endt && tilbage() > 0) {
      if (aaben) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, std::min(tilbage(), 200)) > 0) {
          char buf[4096];
          const ssize_t n = read(fd_, buf, sizeof buf);
          if (n > 0) u.data.append(buf, static_cast<size_t>(n));
          else if (n == 0) aaben = false;
        }
      } else {
        usleep(2000);
      }
      endt = waitpid(pid_, &status, WNOHANG) == pid_;
    }
    if (!endt) {
      u.fejl = "the child process " + std::to_string(pid_) + " did not end within " +
               std::to_string(std::chrono::duration_cast<std::chrono::seconds>(frist).count()) +
               " s and was killed; its threads:" + Traade(pid_);
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    } else {
      // What it wrote before it ended.
      u.data = rest_ + u.data;
      rest_.clear();
      char buf[4096];
      ssize_t n;
      while ((n = read(fd_, buf, sizeof buf)) > 0) u.data.append(buf, static_cast<size_t>(n));
    }
    pid_ = -1;
    close(fd_);
    fd_ = -1;
    LukNed();
    if (endt && WIFEXITED(status)) u.kode = WEXITSTATUS(status);
    if (endt && WIFSIGNALED(status)) u.signal = WTERMSIG(status);
    return u;
  }

 private:
  // Up to n more bytes into t, waiting at most a moment: -1 once the child
  // closed its end or ended.
  int LaesMere(std::string *t, size_t n) {
    if (fd_ < 0) return -1;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 50) > 0) {
      char buf[4096];
      const ssize_t r = read(fd_, buf, std::min(sizeof buf, n));
      if (r > 0) t->append(buf, static_cast<size_t>(r));
      return r == 0 ? -1 : 0;
    }
    if (pid_ > 0) {
      // Ended (its descriptor may live on in a grandchild): left for Vent.
      siginfo_t i{};
      if (waitid(P_PID, static_cast<id_t>(pid_), &i, WEXITED | WNOHANG | WNOWAIT) == 0 && i.si_pid == pid_) return -1;
    }
    return 0;
  }

  static std::string Sekunder(std::chrono::milliseconds frist) {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(frist).count()) + " s";
  }

  pid_t pid_ = -1;
  int fd_ = -1, ned_ = -1;
  std::string fejl_, stop_;
  std::string rest_;  // read past the last line
};

// A shell command run to its end: what it wrote on its standard output in
// data, its exit code in kode (-1 when it could not be started or was
// ended by a signal, which signal says).
inline Udfald Kommando(const std::string &kommando) {
  Udfald u;
  FILE *p = popen(kommando.c_str(), "r");
  if (!p) {
    u.fejl = "the shell could not be started";
    return u;
  }
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) u.data.append(buf, n);
  const int status = pclose(p);
  if (status != -1 && WIFEXITED(status)) u.kode = WEXITSTATUS(status);
  if (status != -1 && WIFSIGNALED(status)) u.signal = WTERMSIG(status);
  return u;
}

// The processes whose command line names the folder anywhere (a test's
// shell command, the programs laid out there, what they started): pid and
// command line, for a test to find what outlived it.
inline std::vector<std::pair<pid_t, std::string>> Naevner(const std::filesystem::path &mappe) {
  std::vector<std::pair<pid_t, std::string>> ud;
  std::error_code ec;
  for (const auto &p : std::filesystem::directory_iterator("/proc", ec)) {
    const pid_t pid = std::atoi(p.path().filename().c_str());
    if (pid <= 0 || pid == getpid()) continue;
    // Read by the system's calls: a process may go while it is read.
    const int fd = open((p.path() / "cmdline").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    std::string linje;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) linje.append(buf, static_cast<size_t>(n));
    close(fd);
    for (char &c : linje)
      if (c == '\0') c = ' ';
    if (linje.find(mappe.string()) != std::string::npos) ud.emplace_back(pid, linje);
  }
  return ud;
}

// fn run in a child (see Barn) and waited for; imens runs in the parent
// once the child is made. The child gets frist to end.
inline Udfald Koer(const std::function<int(int)> &fn, std::chrono::milliseconds frist = std::chrono::minutes(5),
                   const std::function<void(pid_t)> &imens = nullptr) {
  Barn b(fn, frist);
  if (b.Pid() <= 0) {
    Udfald u;
    u.fejl = b.Fejl();
    return u;
  }
  if (imens) imens(b.Pid());
  return b.Vent(frist);
}

}  // namespace barn
