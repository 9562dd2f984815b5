#pragma once
// The AutoSkema import: the answer data/as_imp.json placed as new events of
// the AutoSkema kind (status 128), the plan lessons that found no place
// listed in log\AutoSkemaIkkePlaceret.log, and both exchange files removed
// in the commit of the save that holds the placed events, the import's own
// or, when that fails, the next complete one (FOELGEFIL.h). An answer that
// cannot be read is moved aside to data\as_imp.fejl with the export it
// answered. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "DATO.h"
#include "json.h"

// One run of consecutive unplaced elements with the same activities.
struct IkkePlaceret {
  std::vector<uint32_t> akti;  // akti record numbers, in the element's order
  uint32_t skfa = 0;           // skfa record number
  std::vector<uint32_t> anfo;  // anfo record numbers
  uint32_t lektioner = 0;      // the lessons of the run's first element
  uint32_t antal = 0;          // elements of the run
  // An answer that could not be read as placed lessons at all: this line
  // stands in the log instead of an element's.
  std::string tekst;
};

// The command (menu 40281, and the plan window's Shift+Ctrl+I).
void ImpAutoSkema();

// Places the events of the answer's root object when the timetable was
// found and collects its unplaced elements, with the placed elements whose
// lesson lies outside the ring system's 48; the number of events added.
int json_behandl_input(const json_node *rod, std::vector<IkkePlaceret> *ikkePlaceret);

// Writes log\AutoSkemaIkkePlaceret.log of the data folder anew.
void SkrivIkkePlaceretLog(const std::vector<IkkePlaceret> &ikkePlaceret);

// Whether the answer found a timetable: a missing member or the value true
// (or the text "true"); anything else is not found.
bool SkemaFundet(const json_node *rod);

// The weeks (YYYYWW) an answer's text names: the dates of its placed
// elements and the weeks of its unplaced ones, each once; none when it
// cannot be read. Reads no table, so any thread may ask.
std::vector<Uge> SvaretsUger(const std::string &svar);
