#pragma once
// The subject/room relation window (SkfaLokaRelWndClass): the relation
// matrix with the subjects taught in the plan window's current plan group
// as rows, the rooms as columns and skfalokarel as the relation; it opens
// only beside the plan window. Main thread only.

#include <cstdint>

#include "BESKEDER.h"
#include "RELMATRIX.h"
#include "TASTINFO.h"
#include "windows.h"


extern const RelArt SkfaLokaRelArt;

// The window factory's row: without an open plan window the box
// "Planmodul ikke åbent!" and no window (0); otherwise the window at the
// desktop's (venstre, top), at the size it wants for the room up to
// (hoejre, bund), not yet shown. 0 also when it could not be made.
HWND CreateSkfaLokaRelWnd(HWND desktop, int venstre, int top, int hoejre, int bund);
LRESULT CALLBACK SkfaLokaRelWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The window's key command (mode 1 asks, KMD_UDFOER acts).
bool SkfaLokaRelTast(RelWS *ws, const TastInfo &t, int mode);
// The rows: the live subjects (status 10..29) that an skph record pairs
// with an activity having a row in the plan window's current plan group,
// sorted by the chosen sort field of 'U' and Skolefag. Empty without the
// plan window.
void ByggSkolefagListe(RelWS *ws);
// The toggle of the current cell: the pair "%ld;%ld" of the subject's and
// the room's keys added with the object-status letter 'L', or its record
// deleted; then [flag] exporterskfalokarel = "1".
bool SkiftSkfaLokaRel(RelWS *ws, int mode);

// "SkfaLokaRelWndClass" with a DC of its own and double clicks.
bool RegistrerSkfaLokaRelKlasse(HINSTANCE inst);
void AfregistrerSkfaLokaRelKlasse(HINSTANCE inst);
