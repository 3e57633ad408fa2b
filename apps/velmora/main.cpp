// Velmora: the register of stamp-duty fees (Program.h composes it).
#include "Program.h"

int main(int argc, char** argv)
{
    return velmora::runProgram(argc, argv);
}
