#include "jobserver_proces.h"

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace jobtest {

JobServer::JobServer() : StandinProces("jobserver") {
  std::filesystem::create_directories(Spool());
  Fejl("");
}

bool JobServer::Start(const std::vector<std::string> &ekstra, const std::string &adresse,
                      int port) {
  ekstra_ = ekstra;
  adresse_ = adresse;
  std::vector<std::string> arg = {TAVO_JOBSERVER_PROGRAM,
                                  "--spool", Spool(),
                                  "--log", Mappe() + "/log.txt",
                                  "--faults", Mappe() + "/fejl.txt",
                                  "--addr", adresse,
                                  "--port", std::to_string(port)};
  bool harBruger = false;
  for (const std::string &e : ekstra) harBruger = harBruger || e == "--user";
  // Added before the extra options, so given options follow the default ones.
  if (!harBruger) arg.insert(arg.end(), {"--user", "bruger:hemmelig:skole"});
  arg.insert(arg.end(), ekstra.begin(), ekstra.end());
  return StartProgram(arg);
}

bool JobServer::Genstart() {
  // Read before the kill, so the new process asks for the same port rather than 0.
  const int port = Port();
  if (Pid() > 0) {
    kill(Pid(), SIGKILL);
    waitpid(Pid(), nullptr, 0);
  }
  // A copy, so Start's argument does not refer to the member that Start reassigns.
  const std::vector<std::string> ekstra = ekstra_;
  return Start(ekstra, adresse_, port);
}

void SkrivFil(const std::string &sti, const std::string &data) {
  std::error_code ec;
  // The error code keeps a failed folder creation from throwing.
  std::filesystem::create_directories(std::filesystem::path(sti).parent_path(), ec);
  std::ofstream ud(sti, std::ios::binary | std::ios::trunc);
  ud.write(data.data(), static_cast<std::streamsize>(data.size()));
}

std::string LaesFil(const std::string &sti) {
  std::ifstream ind(sti, std::ios::binary);
  // A missing file reads as an empty string.
  return std::string(std::istreambuf_iterator<char>(ind), std::istreambuf_iterator<char>());
}

bool Findes(const std::string &sti) { return std::filesystem::exists(sti); }

}  // namespace jobtest
