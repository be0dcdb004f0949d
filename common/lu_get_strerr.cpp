#include <cstring>

#include "lu.h"

// The message is the system's own, untranslated text for the number, or
// "Unknown error" for numbers it has no text for. The magnitude is taken in
// unsigned arithmetic, so the most negative number is simply too large.
//
// Where the C library has strerrordesc_np, that is its table itself: the
// text, or null past its end and in its gaps. Elsewhere (LU_STRERR_FALLBACK)
// the library's strerror_r is asked number by number; see system_text.

#ifdef LU_STRERR_FALLBACK
namespace
{

// strerror_r comes in two flavours, told apart by what they return: the
// POSIX one 0 or an error number (EINVAL for a number it does not know),
// with the text in the buffer; the GNU one the text itself, which may lie
// elsewhere.
[[maybe_unused]] const char *text_of(int result, const char *buffer)
{
    return result == 0 ? buffer : nullptr;
}
[[maybe_unused]] const char *text_of(const char *result, const char *)
{
    return result;
}

// The decimal digits of n, NUL-terminated, in a buffer of at least 11 bytes.
const char *decimal(std::uint32_t n, char *buffer)
{
    char digits[10];
    std::int32_t count = 0;
    do {
        digits[count] = static_cast<char>('0' + n % 10);
        n /= 10;
        ++count;
    } while (n != 0);
    for (std::int32_t i = 0; i < count; ++i) {
        buffer[i] = digits[count - 1 - i];
    }
    buffer[count] = '\0';
    return buffer;
}

// Whether text is what the library says for a number it does not know.
// Libraries word that text in their own way and often put the number in it
// ("Unknown error 41", "Unknown error: 41"), so text is compared with the
// text of a number that no system uses, the last 32-bit one, with that
// number's digits replaced by n's.
bool says_unknown(const char *text, std::uint32_t n)
{
    constexpr std::uint32_t unused = INT32_MAX;
    static char unknown[256];
    const char *pattern =
        text_of(strerror_r(static_cast<int>(unused), unknown, sizeof unknown), unknown);
    if (pattern == nullptr) {
        return false;
    }
    char unused_digits[11];
    char n_digits[11];
    decimal(unused, unused_digits);
    decimal(n, n_digits);
    const char *at = std::strstr(pattern, unused_digits);
    if (at == nullptr) {
        return std::strcmp(text, pattern) == 0;
    }
    const std::size_t head = static_cast<std::size_t>(at - pattern);
    const std::size_t n_length = std::strlen(n_digits);
    return std::strncmp(text, pattern, head) == 0 &&
           std::strncmp(text + head, n_digits, n_length) == 0 &&
           std::strcmp(text + head + n_length, at + std::strlen(unused_digits)) == 0;
}

// The library's text for a magnitude, or null when it has none. The
// programs never leave the C locale they start in, so it is the
// untranslated text. A text built for the number lies in a static buffer,
// overwritten by the next call. Every library has a text of its own for 0,
// even one that also gives it for the numbers it does not know (musl's "No
// error information"), so 0 is never taken for one of those.
const char *system_text(std::uint32_t magnitude)
{
    static char buffer[256];
    const char *text =
        text_of(strerror_r(static_cast<int>(magnitude), buffer, sizeof buffer), buffer);
    if (text == nullptr || (magnitude != 0 && says_unknown(text, magnitude))) {
        return nullptr;
    }
    return text;
}

} // namespace
#endif

const char *lu_get_strerr(std::int32_t errnum)
{
    std::uint32_t magnitude = static_cast<std::uint32_t>(errnum);
    if (errnum < 0) {
        magnitude = 0U - magnitude;
    }
    const char *text = nullptr;
    if (magnitude <= static_cast<std::uint32_t>(INT32_MAX)) {
#ifdef LU_STRERR_FALLBACK
        text = system_text(magnitude);
#else
        text = strerrordesc_np(static_cast<int>(magnitude));
#endif
    }
    return text != nullptr ? text : "Unknown error";
}
