/*
 * Starts the program by passing argc, argv and runViewer to CommandLine::run and returning its
 * result.
 */
#include "cli/CommandLine.h"
#include "shell/Viewer.h"

int main(int argc, char **argv)
{
    return CommandLine::run(argc, argv, &runViewer);
}
