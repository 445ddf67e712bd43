// idle-sim: the headless simulator (see --help, and the README).
#include <iostream>
#include <string>
#include <vector>

#include "sim/Simulator.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  return idle::sim_main(args, std::cout, std::cerr);
}
