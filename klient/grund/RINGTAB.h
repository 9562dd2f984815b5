#pragma once
// The ring systems' display tables and the strip's wanted widths, which the
// schedule builds (RINGTID) and the toolbar strip reads when it makes a
// ring-time strip, and the create record it hands the strip. Main thread
// only.

#include <cstdint>

#include "windows.h"

constexpr int kRingTekstLaengde = 27;  // one display text with its terminator

// Index 0: the letter 'G' (groups of ring systems); 1: the other letter
// ('S', single ring systems). The width in pixels the strip wants, before
// the toolbar's 10-pixel gap: the widest text of the letter's list + 5.
extern int32_t RingBogstavBredde[2];
inline int RingBogstavIndeks(char bogstav) { return bogstav == 'G' ? 0 : 1; }

// Display tables: per entry a text and the id (record number) of its first
// ring system; entry 0 is "Lektion" with id 0. Empty until the first
// CreateRingeGrupper.
extern char (*RingeGruppeStrTab)[kRingTekstLaengde];
extern uint32_t *RingeGruppeTab;
extern uint32_t RingeGruppeAntal;
extern char (*RingeSingleStrTab)[kRingTekstLaengde];
extern uint32_t *RingeSingleTab;
extern uint32_t RingeSingleAntal;

// The create record, allocated (malloc/calloc) by the creator and owned by
// the strip from its WM_CREATE on.
#pragma pack(push, 1)
struct RingOpretInfo {
  HINSTANCE instance;
  HWND toolbar;
  int32_t x, y;  // y 3
  int32_t bredde, hoejde;  // height 18
  uint32_t oensketBredde;  // RingBogstavBredde of the letter
  uint32_t listeHoejde;    // entries x 13 + 2
  uint8_t nul1;
  char (*tekstTab)[kRingTekstLaengde];  // the letter's display tables
  uint32_t *idTab;
  uint32_t antal;
  uint32_t nul2;
  uint8_t bogstav;  // 'G' or the other letter
};
#pragma pack(pop)
