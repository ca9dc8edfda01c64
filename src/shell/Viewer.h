#pragma once

class GanjineApplication;

// Runs the viewer on the library of the current directory until the program ends.
int runViewer(GanjineApplication &application, bool authoring);
