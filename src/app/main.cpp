/*
 * Hands the command line to ProgramMain and returns its exit code.
 */
#include "app/App.h"

int main(int argc, char** argv) {
  return cw::ProgramMain(argc, argv);
}
