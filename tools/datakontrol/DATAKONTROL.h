// The integrity check of a school's data folder: the facts across its
// files that hold whatever the user did, read from the files with the
// store's record layouts and nothing of the program's state. Run when no
// program has the folder open (after a run, or after the next start's
// recovery of a killed one).
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

// One fact found broken.
struct Brud {
  std::string Fakta;  // the fact's name (kFakta)
  std::string Tekst;  // where and how
};

// The facts, by name, with what each says.
struct FaktaBeskrivelse {
  const char *Navn;
  const char *Tekst;
};
extern const FaktaBeskrivelse kFakta[];
extern const size_t kAntalFakta;

// Every fact broken in the folder (the one holding data/, ini/ and log/);
// empty when it holds. A folder whose files cannot be read at all is one
// break of the fact "mappe".
std::vector<Brud> KontrollerDataMappe(const std::filesystem::path &mappe);

// The breaks as lines "<fact>: <text>", at most maks of them and a line
// saying how many more.
std::string BrudTekst(const std::vector<Brud> &brud, size_t maks = 20);

// What a user can check of the schedule and the postings, each live event
// and posting as one line, so that a model of what the user did can be
// compared with the folder (or with the program's memory, written in the
// same lines).
struct Brugerfakta {
  std::multiset<std::string> Begivenheder;  // BegivenhedsLinje
  std::multiset<std::string> Posteringer;   // PosteringsLinje
};
// "<week> <day> <lesson> K<akti,...> M<anfo,...> L<loka,...>": the
// participants as record numbers, each list sorted.
std::string BegivenhedsLinje(uint32_t uge, uint8_t dag, uint8_t lektion, std::vector<uint32_t> akti,
                             std::vector<uint32_t> anfo, std::vector<uint32_t> loka);
// "<akti> <anfo> <date> <hours x 100>".
std::string PosteringsLinje(uint32_t akti, uint32_t anfo, uint32_t dato, int32_t timer);
// The live events (every owner's) and live postings of the folder; false
// when its files cannot be read as the check reads them (*pFejl says why).
bool LaesBrugerfakta(const std::filesystem::path &mappe, Brugerfakta *ud, std::string *pFejl);
