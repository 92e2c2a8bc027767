/*
 * Runs one updater and returns its result as the exit code.
 */
#include "outside/kestrin/Updater.h"

int main(int argc, char** argv)
{
    CUpdater updater;
    return updater.Run(argc, argv);
}
