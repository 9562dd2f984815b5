// Where this installation's AutoSkema job stands, kept in the data folder
// (data/as_job.dat) and changed only in the commit that changes the files
// it describes, so that the record and the exchange files never disagree.
// Every step of the exchange reads it and refuses what does not follow:
// an answer is applied once, and a new export can always follow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class AsTrin : uint8_t {
  Ingen = 0,        // no job
  Eksporteret = 1,  // data/as_exp.json waits to be sent
  Sendt = 2,        // at the server; data/as_exp.json.gz kept
  Hentet = 3,       // the answer data/as_imp.json has come
  Indlaest = 4,     // the answer is placed; its events wait for a save
  Faerdig = 5,      // the answer's events are saved
};

struct AsJob {
  AsTrin Trin = AsTrin::Ingen;
  uint32_t Nr = 0;   // the export's number: each export counts one up
  uint32_t Uge = 0;  // the exported week, YYYYWW
  // When the document was at the server, by the server's clock (seconds
  // since 1970): an answer made before it is not this document's. 0 when
  // not known (a record from before it was kept).
  uint32_t Tid = 0;
  // The record waits for a save that has not been made (a failed one):
  // the files it names are not yet the folder's.
  bool Venter = false;
};

// The record as the program leaves it: a change waiting for a save, else
// the last one decided, else the file. Without a file (a folder from
// before the record) the exchange files say where the job stands.
AsJob LaesAsJob();

// The record's file.
std::string AsJobSti();
// data/as_exp.json.gz and data/as_imp.json.gz.
std::string AsEksportGz();
std::string AsSvarGz();

// The record's text for a step.
std::string AsJobTekst(const AsJob &job);

// A new export: the document, the packed form of an earlier one removed,
// and the record, registered for one save.
void RegistrerAsEksport(std::string dokument, const AsJob &job);
// The document that waits to be sent is withdrawn, in a save of its own
// (or, while the record waits for a save, with that save).
void TraekAsEksportTilbage(const AsJob &job);
// The answer is placed: every form of it and of its export goes, and the
// record says done, with the save of its events.
void RegistrerAsIndlaest(const AsJob &job);
// The files of the record and of the exchange, for FoelgeFilerNu.
std::vector<std::string> AsJobFiler();

// A step of the contact: when the record still stands as fra (the export
// has not been replaced meanwhile), it becomes til in one save with the
// files registered for it by the caller in skriv (path, text) and slet.
// False when the record had moved on or the save was not decided.
bool SkiftAsJob(const AsJob &fra, const AsJob &til, const std::vector<std::pair<std::string, std::string>> &skriv,
                const std::vector<std::string> &slet);

// The words the pane and the boxes use for the step.
const char *AsJobStatusTekst(const AsJob &job);

// What the AutoSkema contact of this run last learnt of the job at the
// server: the export's number while its job was seen queued or running
// there, 0 when the contact found none. Not kept: the next start knows
// nothing until its first contact.
void AsJobSetPaaServeren(uint32_t nr);
bool AsJobPaaServeren(const AsJob &job);
