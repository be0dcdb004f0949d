// libc_text N...: writes the C library's own text for each error number, one
// line each. It is built next to the programs, against their C library, which
// need not be the one of the tests (the musl build): the program tests ask it
// for the texts that the programs' error lines must carry.
#include <cstring>

#include "lu.h"

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        lu_putstr(std::strerror(lu_atoi(argv[i])));
        lu_putchar('\n');
    }
    return 0;
}
