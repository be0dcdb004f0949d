#include "argcount.h"

#include "lu.h"

namespace
{

// The digits of a count from the most significant on; a count is never
// negative, so the recursion is at most ten deep.
void put_digits(std::int32_t count)
{
    if (count >= 10) {
        put_digits(count / 10);
    }
    lu_putchar(static_cast<char>('0' + count % 10));
}

} // namespace

void print_count(std::int32_t count)
{
    put_digits(count < 0 ? 0 : count);
    lu_putchar('\n');
}
