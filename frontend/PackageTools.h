// The package tools of the command line: a contact sheet of every level of a package
// ("-shot") and the measured, re-sequenced level list of a package ("-sequence").
#pragma once

// Draws every level of the package and writes the sheet "<package> levels.jpg" to the data
// folder: columns pictures per row, each width x height (the gap takes no part in the layout).
void makePackageShots(const char* packageName, int columns, int gap, int width, int height);
// Writes "<package> stats.csv" and "<package> sequenced.package" to the data folder; messages
// go to standard output.
void sequencePackage(const char* packageName);
