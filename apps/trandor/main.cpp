// Trandor: moves the persons, the change log and the fee tables of a Velmora database into
// the KMT database. No login, no menu and no arguments; "test.xml" and "100520.spt" are
// read from the current folder when the window is first shown (Program.h composes it).
#include "Program.h"

int main(int argc, char** argv)
{
    return trandor::runProgram(argc, argv);
}
