/*
 * Declares three comparisons and Gem, which stores its argument plus one in gemt.
 */
#pragma once
extern int gemt;
bool Under(int v, int g);
bool Over(int v, int g);
bool Lig(int v, int g);
void Gem(int v);
