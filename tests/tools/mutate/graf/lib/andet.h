/*
 * Declares Dobbelt, which andet.cpp defines as twice its argument.
 */
#pragma once
int Dobbelt(int v);
