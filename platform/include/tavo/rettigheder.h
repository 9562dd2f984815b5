#pragma once
// Who may use a file the program makes in place of another: Windows gives a
// new file the permissions of its folder, Linux those of the maker's umask,
// which in a folder a group shares locks the others out.

#include "win/types.h"

// Gives the open file h the permissions (and, where the process may, the
// group) of the file forbillede, which it is to replace; when forbillede is
// null or no plain file, those the folder of h gives its files: its default
// ACL when it has one (the file was made by it), else the folder's read and
// write bits; its maker keeps reading and writing it. False with the last
// error set when the file's mode cannot be changed.
BOOL tavo_arv_rettigheder(HANDLE h, const char *forbillede);
