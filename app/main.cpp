// The program's entry: the application object and the start-up sequence.
#include "application.h"
#include "startup.h"

int main(int argc, char **argv)
{
    TApplication application(argc, argv);
    return RunProgram();
}
