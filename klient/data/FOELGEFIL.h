#pragma once
// Files that go with the data in this run's tables rather than in a save of
// their own: an exchange file whose contents the tables now hold is
// removed, a document made from a change the tables hold is written, each
// in the commit of the next complete save of every table and side file
// (GemAlleData, the background save), so the data folder never holds the
// one without the other. A registration is done once such a save was
// decided, and dropped when the tables are loaded again from their files
// (the data it went with is then gone from memory as well).

#include <cstdint>
#include <string>
#include <vector>

struct FoelgeFil {
  std::string Sti;      // the file as the program names it
  bool Skriv = false;   // written with Indhold; otherwise removed
  std::string Indhold;
  uint64_t Nr = 0;      // the registration: a newer one of the file replaces it
};

// Registers the file to be removed, or written with the text, by the next
// complete save, in place of an earlier registration of the same file.
void FoelgeFilSlet(const char *sti);
void FoelgeFilSkriv(const char *sti, std::string indhold);
// Whether the file waits for that save.
bool FoelgeFilVenter(const char *sti);
// The file as the program leaves it: its registration waiting for a save,
// else the one of a save decided in this run (whose renames the next start
// may still have to finish); false when there is neither, and the disk
// holds the file as it stands.
bool FoelgeFilSomGemt(const char *sti, FoelgeFil *pFil);
// Writes the registrations of these files now, in a save of their own (not
// on a thread that runs a save): true when that save was decided. The
// others wait for the next complete save.
bool FoelgeFilerNu(const std::vector<std::string> &stier);

// The save's side. The registrations as they stand, when the save takes
// the data it writes.
std::vector<FoelgeFil> FoelgeFiler();
// Removes or writes them as part of the running save; false when one could
// not be written (the save then fails).
bool FoelgeFilerIGemning(const std::vector<FoelgeFil> &filer);
// After that save was decided: those registrations are done, and a newer
// one made meanwhile waits for the next save.
void FoelgeFilerGemt(const std::vector<FoelgeFil> &filer);
// The tables were loaded again from their files: every registration goes.
void GlemFoelgeFiler();
// The tables were emptied: the registrations waiting for a save go (what
// they went with is gone), those of decided saves stay.
void GlemUgemteFoelgeFiler();
// A change that could not be saved is given up: these files' registrations
// waiting for a save go.
void GlemFoelgeFilerAf(const std::vector<std::string> &stier);
