// Ring systems for display and the ring-time strip (RingWndClass) that the
// toolbar strip of a schedule window hosts: the groups of ring systems whose
// lesson times agree over the lessons shown, the single ring systems, the
// strip's wanted widths (their tables in RINGTAB, where the toolbar reads
// them), and the strip itself. The strip copies the texts and
// ids it is created with, so a rebuild of the display tables (after a load or
// an import) never leaves it reading freed tables. Main thread only.
#pragma once

#include <cstdint>

#include "BESKEDER.h"
#include "RINGTAB.h"
#include "windows.h"

// Frees the display tables (the shutdown; every rebuild starts with it).
void FrigivRingeGrupper();

// The workspace of one strip, made at WM_CREATE and freed at WM_DESTROY.
struct RingWS {
  RingOpretInfo *opret;  // the create record
  HWND parent;
  HWND owner;   // hears 1105 and 1109: the toolbar, which passes them on
  HWND liste;   // the drop-down list of the texts (groups only)
  int32_t width, height;
  HDC dc;
  HFONT oldFont;
  char (*tekstTab)[kRingTekstLaengde];  // the strip's own copies
  uint32_t *idTab;
  uint32_t antal;
  uint32_t aktuel;  // index of the entry shown
  uint8_t bogstav;  // 'G' groups, 'S' single ring systems
};

// Rebuilds the display tables and the wanted widths from the ring systems
// and activities, writing each ring system's in-use flag, has-times flag and
// group and each activity's in-use flag (1 when its ring system exists and
// has times, else 0). Groups: the live ring systems (status 10) in use, in
// table order, each joining the first group whose first ring system has the
// same start and then end times over the lessons the lesson view shows.
// Singles: every live ring system as short name, a blank and name. Texts are
// cut at 26 characters. The data store's ring-group column reads the group
// texts.
void CreateRingeGrupper();

LRESULT CALLBACK RingWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The frame, the face and the text of the entry shown, cut with an ellipsis.
void TegnRingStrip(RingWS *strip);

// Registers RingWndClass (a DC of its own). False when it could not be
// registered.
bool RegistrerRingKlasse(HINSTANCE inst);
void AfregistrerRingKlasse(HINSTANCE inst);
