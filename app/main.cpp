// SPDX-License-Identifier: MIT
// The program's entry: the application object and the start-up sequence.
#include "app/startup.h"
#include "toolkit/widgets/application.h"

int main(int argc, char **argv)
{
    TApplication application(argc, argv);
    return RunProgram();
}
