#pragma once

// Runs the viewer on the library of the current directory until the program ends.
int runViewer(int &argc, char **argv, bool authoring);
