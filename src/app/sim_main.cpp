// idle-sim: the headless simulator.
#include <cstdio>

int main() {
  std::puts("{}");
  return 0;
}
