// Program code may not start threads of its own.
#include <thread>
