#ifndef ARGCOUNT_H
#define ARGCOUNT_H

#include <cstdint>

// Writes count in decimal and a line feed, one write per character.
void print_count(std::int32_t count);

#endif
