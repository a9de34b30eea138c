// Program code may not keep time by the wall clock.
#include <chrono>
