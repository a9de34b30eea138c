// Forced into every source file of program code (launcher/, tilehunt/, and every program folder
// after them) by the build: program code reaches the machine only through the services layer.
//
// It does two things. The standard library that programs may use is included here, while a gate
// is open; the stand-in headers in services/boundary/ refuse to be included once the gate is
// shut, so a program file that includes <cstdio>, <chrono>, SDL or a host header does not
// compile. Then the platform calls that those allowed headers still declare underneath (the C
// library comes along with the C++ one) are turned into compile errors that say what to use
// instead.
#pragma once

#define PLAYDEN_PROGRAM_CODE 1

// --- The standard library of program code ------------------------------------------------------
#define PLAYDEN_BOUNDARY_OPEN 1
#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cctype>
#include <climits>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <numeric>
#include <optional>
#include <ranges>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>
#undef PLAYDEN_BOUNDARY_OPEN

// --- Platform calls ------------------------------------------------------------------------------
// One refusal a line, as the compiler prints it: the formatter leaves them so.
// clang-format off
#define PLAYDEN_REFUSE(what) _Pragma(what)

// Files and the console.
#define fopen(...) PLAYDEN_REFUSE("GCC error \"fopen: program code opens word files with Services::openTextFile()\"")
#define freopen(...) PLAYDEN_REFUSE("GCC error \"freopen: program code opens word files with Services::openTextFile()\"")
#define printf(...) PLAYDEN_REFUSE("GCC error \"printf: program code prints on the console with Services::printText()\"")
#define fprintf(...) PLAYDEN_REFUSE("GCC error \"fprintf: program code prints with Services::printText(); errors are Services::raiseError()\"")
#define puts(...) PLAYDEN_REFUSE("GCC error \"puts: program code prints with Services::printText()\"")
#define fputs(...) PLAYDEN_REFUSE("GCC error \"fputs: program code prints with Services::printText()\"")
#define putchar(...) PLAYDEN_REFUSE("GCC error \"putchar: program code prints with Services::printText()\"")
#define getchar(...) PLAYDEN_REFUSE("GCC error \"getchar: program code reads keys with Services::readKey() or waitKey()\"")
#define scanf(...) PLAYDEN_REFUSE("GCC error \"scanf: program code reads keys with Services::readKey() or waitKey()\"")
#define perror(...) PLAYDEN_REFUSE("GCC error \"perror: errors are Services::raiseError()\"")

// Time and clocks.
#define time(...) PLAYDEN_REFUSE("GCC error \"time: program code reads the clock with Services::tickCount() and seeds with Services::randomize()\"")
#define clock(...) PLAYDEN_REFUSE("GCC error \"clock: program code reads the clock with Services::tickCount()\"")
#define clock_gettime(...) PLAYDEN_REFUSE("GCC error \"clock_gettime: program code reads the clock with Services::tickCount()\"")
#define gettimeofday(...) PLAYDEN_REFUSE("GCC error \"gettimeofday: program code reads the clock with Services::tickCount()\"")
#define localtime(...) PLAYDEN_REFUSE("GCC error \"localtime: program code reads the clock with Services::tickCount()\"")
#define nanosleep(...) PLAYDEN_REFUSE("GCC error \"nanosleep: program code waits with Services::tickCounterWait()\"")

// Threads: a program is one flow of control.
#define pthread_create(...) PLAYDEN_REFUSE("GCC error \"pthread_create: a program is one flow of control; music plays through Services::playTune()\"")

// Random numbers: the services' generator, seeded by the services.
#define rand(...) PLAYDEN_REFUSE("GCC error \"rand: program code draws random numbers with Services::random()\"")
#define srand(...) PLAYDEN_REFUSE("GCC error \"srand: program code seeds with Services::randomize()\"")

// The environment and the process.
#define getenv(...) PLAYDEN_REFUSE("GCC error \"getenv: a program has no settings but its command line, Services::commandTail()\"")
#define secure_getenv(...) PLAYDEN_REFUSE("GCC error \"secure_getenv: a program has no settings but its command line, Services::commandTail()\"")
#define exit(...) PLAYDEN_REFUSE("GCC error \"exit: a program ends with Services::end(), or from its error handler with endAfterError()\"")
#define _Exit(...) PLAYDEN_REFUSE("GCC error \"_Exit: a program ends with Services::end()\"")
#define quick_exit(...) PLAYDEN_REFUSE("GCC error \"quick_exit: a program ends with Services::end()\"")
#define abort(...) PLAYDEN_REFUSE("GCC error \"abort: a program ends with Services::end(); a fault is Services::raiseError()\"")
#define system(...) PLAYDEN_REFUSE("GCC error \"system: a program runs another with Services::runChild()\"")
#define popen(...) PLAYDEN_REFUSE("GCC error \"popen: a program runs another with Services::runChild()\"")
#define fork(...) PLAYDEN_REFUSE("GCC error \"fork: a program runs another with Services::runChild()\"")
// clang-format on
