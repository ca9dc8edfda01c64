#include "CommandLine.h"
#include "Viewer.h"

int main(int argc, char **argv)
{
    return CommandLine::run(argc, argv, &runViewer);
}
