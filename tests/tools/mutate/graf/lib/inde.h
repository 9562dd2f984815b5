/*
 * Declares Graense, which turns any value that is not positive into zero.
 */
#pragma once
int Graense(int g);
