// The program's private messages: every number that a module sends or posts
// under its name from BESKEDER.h must be handled by some window procedure of
// the programs (a case label or a comparison with the name), or be listed
// below with the reason why no window answers it. A send that nobody
// answers gets 0 back, which the sender cannot tell from a real answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Numbers that are sent and that no window of the programs answers, each
// with its reason. A number that gets a handler, or is no longer sent,
// must leave this table.
const struct {
  unsigned nummer;
  const char *grund;
} kUbesvarede[] = {
    {1227, "the selection window's notice to its target that every mark was cleared: a notice whose answer the "
           "sender does not read, and no receiver is given anything to do on it"},
    {1229, "the selection windows' notice to their target that the current row moved: a notice whose answer the "
           "senders do not read; the plan window, its one named receiver, is given no effect for it"},
};

std::string Laes(const fs::path &sti) {
  std::ifstream f(sti, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The text without comments, with the line breaks kept so that positions
// still give line numbers.
std::string UdenKommentarer(const std::string &t) {
  std::string ud;
  ud.reserve(t.size());
  for (size_t i = 0; i < t.size();) {
    if (t[i] == '"' || t[i] == '\'') {
      const char q = t[i];
      ud += t[i++];
      while (i < t.size() && t[i] != q && t[i] != '\n') {
        if (t[i] == '\\' && i + 1 < t.size()) ud += t[i++];
        ud += t[i++];
      }
      if (i < t.size()) ud += t[i++];
    } else if (t.compare(i, 2, "//") == 0) {
      while (i < t.size() && t[i] != '\n') ++i;
    } else if (t.compare(i, 2, "/*") == 0) {
      const size_t slut = t.find("*/", i + 2);
      const size_t til = slut == std::string::npos ? t.size() : slut + 2;
      for (; i < til; ++i)
        if (t[i] == '\n') ud += '\n';
    } else {
      ud += t[i++];
    }
  }
  return ud;
}

// The names of BESKEDER.h with their numbers.
std::map<std::string, unsigned> Navne() {
  const std::string h = Laes(fs::path(TAVO_SOURCE_DIR) / "klient/grund/BESKEDER.h");
  std::map<std::string, unsigned> navne;
  static const std::regex tal(R"(constexpr UINT (\w+) = (\d+);)");
  for (auto it = std::sregex_iterator(h.begin(), h.end(), tal); it != std::sregex_iterator(); ++it)
    navne[(*it)[1]] = static_cast<unsigned>(std::stoul((*it)[2]));
  static const std::regex app(R"(constexpr UINT (\w+) = WM_APP \+ 0x([0-9A-Fa-f]+);)");
  for (auto it = std::sregex_iterator(h.begin(), h.end(), app); it != std::sregex_iterator(); ++it)
    navne[(*it)[1]] = 0x8000u + static_cast<unsigned>(std::stoul((*it)[2], nullptr, 16));
  return navne;
}

// The programs' sources by their path under the source folder.
std::map<std::string, std::string> Kilder() {
  std::map<std::string, std::string> kilder;
  for (const char *mappe : {"klient", "companions"})
    for (const auto &e : fs::recursive_directory_iterator(fs::path(TAVO_SOURCE_DIR) / mappe)) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      if (e.path().filename() == "BESKEDER.h") continue;
      kilder[fs::relative(e.path(), TAVO_SOURCE_DIR).string()] = UdenKommentarer(Laes(e.path()));
    }
  return kilder;
}

// The arguments of the call whose opening parenthesis is at i.
std::vector<std::string> Argumenter(const std::string &t, size_t i) {
  std::vector<std::string> args;
  std::string cur;
  int dybde = 0;
  for (size_t j = i; j < t.size(); ++j) {
    const char c = t[j];
    if (c == '(' || c == '{' || c == '[') {
      if (dybde++ == 0) continue;
    } else if (c == ')' || c == '}' || c == ']') {
      if (--dybde == 0) {
        args.push_back(cur);
        break;
      }
    } else if (c == ',' && dybde == 1) {
      args.push_back(cur);
      cur.clear();
      continue;
    }
    cur += c;
  }
  for (std::string &a : args) {
    const size_t f = a.find_first_not_of(" \t\r\n"), s = a.find_last_not_of(" \t\r\n");
    a = f == std::string::npos ? std::string() : a.substr(f, s - f + 1);
  }
  return args;
}

struct Afsender {
  std::string navn, sted;
};

struct Skanning {
  std::map<unsigned, std::vector<Afsender>> sendt;  // by number
  std::map<unsigned, std::set<std::string>> besvaret;  // by number: where
};

Skanning Skan(const std::map<std::string, unsigned> &navne, const std::map<std::string, std::string> &kilder) {
  Skanning s;
  // The calls that deliver a message to a window, with the position of the
  // message among their arguments.
  static const std::regex kald(
      R"(\b(SendMessageA|SendMessage|PostMessageA|PostMessage|SendNotifyMessageA|SendDlgItemMessageA|SendTilAlleVinduer)\s*\()");
  for (const auto &[sti, t] : kilder) {
    for (auto it = std::sregex_iterator(t.begin(), t.end(), kald); it != std::sregex_iterator(); ++it) {
      const std::string f = (*it)[1];
      const size_t plads = f == "SendTilAlleVinduer" ? 0 : f == "SendDlgItemMessageA" ? 2 : 1;
      const auto args = Argumenter(t, static_cast<size_t>(it->position(0) + it->length(0) - 1));
      if (args.size() <= plads) continue;
      const auto n = navne.find(args[plads]);
      if (n == navne.end()) continue;
      const size_t linje = 1 + static_cast<size_t>(std::count(t.begin(), t.begin() + it->position(0), '\n'));
      s.sendt[n->second].push_back({n->first, sti + ":" + std::to_string(linje)});
    }
    // Handlers: a case label or a comparison with the name.
    static const std::regex haand(R"(case\s+(\w+)\s*:|[=!]=\s*(\w+)|(\w+)\s*[=!]=)");
    for (auto it = std::sregex_iterator(t.begin(), t.end(), haand); it != std::sregex_iterator(); ++it)
      for (int g = 1; g <= 3; ++g)
        if ((*it)[g].matched)
          if (const auto n = navne.find((*it)[g]); n != navne.end()) s.besvaret[n->second].insert(sti);
  }
  return s;
}

class Beskeder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    navne_ = new std::map<std::string, unsigned>(Navne());
    skan_ = new Skanning(Skan(*navne_, Kilder()));
  }
  static void TearDownTestSuite() {
    delete skan_;
    delete navne_;
  }
  static std::map<std::string, unsigned> *navne_;
  static Skanning *skan_;
};

std::map<std::string, unsigned> *Beskeder::navne_ = nullptr;
Skanning *Beskeder::skan_ = nullptr;

// The scan sees what it must: a send in the entry window and its answer in
// the schedule window, a broadcast and the windows that handle it.
TEST_F(Beskeder, TheScanFindsKnownSendersAndReceivers) {
  ASSERT_TRUE(navne_->count("SKE_DELE"));
  const unsigned dele = navne_->at("SKE_DELE");
  ASSERT_TRUE(skan_->sendt.count(dele));
  EXPECT_EQ(skan_->sendt.at(dele).front().sted.rfind("klient/schedule/BRIKINDVIN.cpp:", 0), 0u)
      << skan_->sendt.at(dele).front().sted;
  EXPECT_TRUE(skan_->besvaret[dele].count("klient/schedule/SKEMAVIN.cpp"));
  const unsigned data = navne_->at("DATA_AENDRET");
  EXPECT_TRUE(skan_->sendt.count(data));
  EXPECT_TRUE(skan_->besvaret[data].count("klient/schedule/SKEMAVIN.cpp"));
}

TEST_F(Beskeder, EverySentMessageHasAWindowThatAnswersIt) {
  std::map<unsigned, const char *> undtaget;
  for (const auto &u : kUbesvarede) undtaget[u.nummer] = u.grund;
  for (const auto &[nummer, afsendere] : skan_->sendt) {
    if (undtaget.count(nummer) || skan_->besvaret.count(nummer)) continue;
    std::string hvem;
    for (const Afsender &a : afsendere) hvem += "\n  " + a.sted;
    ADD_FAILURE() << "message " << nummer << " (" << afsendere.front().navn << ") is sent and no window answers it:"
                  << hvem;
  }
}

TEST_F(Beskeder, EveryListedExceptionIsSentAndStillUnanswered) {
  for (const auto &u : kUbesvarede) {
    SCOPED_TRACE(testing::Message() << u.nummer << ": " << u.grund);
    EXPECT_TRUE(skan_->sendt.count(u.nummer)) << "no longer sent";
    EXPECT_FALSE(skan_->besvaret.count(u.nummer)) << "now answered in " << *skan_->besvaret.at(u.nummer).begin();
  }
}

}  // namespace
