#include "argcount.h"

int main(int argc, char **)
{
    // Argument 0 names the program and is not counted; a program started
    // with no argument at all has none to count either.
    print_count(argc > 0 ? argc - 1 : 0);
    return 0;
}
