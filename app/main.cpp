/*
 * Passes the command line to RunGame and returns its exit code.
 */
#include "app/GameApp.h"

int main(int argc, char** argv) { return qm::app::RunGame(argc, argv); }
