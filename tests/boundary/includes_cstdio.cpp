// Program code may not print or open files behind the services' back.
#include <cstdio>
