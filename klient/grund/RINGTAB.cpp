// The ring systems' display tables and the strip's wanted widths.
#include "RINGTAB.h"

int32_t RingBogstavBredde[2] = {0, 0};
char (*RingeGruppeStrTab)[kRingTekstLaengde] = nullptr;
uint32_t *RingeGruppeTab = nullptr;
uint32_t RingeGruppeAntal = 0;
char (*RingeSingleStrTab)[kRingTekstLaengde] = nullptr;
uint32_t *RingeSingleTab = nullptr;
uint32_t RingeSingleAntal = 0;
