// The USER string helpers: wsprintf and AnsiUpper.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win31.h"

namespace {

// wsprintf writes at most this many characters, terminator included.
constexpr size_t kWsprintfLimit = 1024;

void Append(std::string& out, const std::string& field, bool left, size_t width) {
    if (field.size() >= width) {
        out += field;
    } else if (left) {
        out += field;
        out.append(width - field.size(), ' ');
    } else {
        out.append(width - field.size(), ' ');
        out += field;
    }
}

}  // namespace

// The conversions Windows 3.1 offers: %c %d %i %u %x %X %s and %%, with the flags -, 0
// and #, a width, a precision for strings, and l for long. An int and a long are both
// passed as a 32-bit value here.
int wsprintf(LPSTR lpszOut, LPCSTR lpszFmt, ...) {
    if (!lpszOut) return 0;
    std::string out;
    va_list ap;
    va_start(ap, lpszFmt);
    for (const char* p = lpszFmt ? lpszFmt : ""; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        ++p;
        if (*p == '%') {
            out += '%';
            continue;
        }
        bool left = false, zero = false, alt = false;
        for (;; ++p) {
            if (*p == '-') left = true;
            else if (*p == '0') zero = true;
            else if (*p == '#') alt = true;
            else break;
        }
        size_t width = 0;
        while (*p >= '0' && *p <= '9') width = width * 10 + size_t(*p++ - '0');
        long precision = -1;
        if (*p == '.') {
            ++p;
            precision = 0;
            while (*p >= '0' && *p <= '9') precision = precision * 10 + (*p++ - '0');
        }
        if (*p == 'l' || *p == 'h') ++p;
        std::string field;
        char buf[40];
        switch (*p) {
        case 'c': field = char(va_arg(ap, int)); break;
        case 'd':
        case 'i': std::snprintf(buf, sizeof buf, "%d", va_arg(ap, int)); field = buf; break;
        case 'u': std::snprintf(buf, sizeof buf, "%u", va_arg(ap, unsigned)); field = buf; break;
        case 'x':
        case 'X':
            std::snprintf(buf, sizeof buf, *p == 'x' ? (alt ? "%#x" : "%x") : (alt ? "%#X" : "%X"), va_arg(ap, unsigned));
            field = buf;
            break;
        case 's': {
            const char* s = va_arg(ap, const char*);
            if (!s) s = "(null)";
            field = precision >= 0 ? std::string(s, strnlen(s, size_t(precision))) : std::string(s);
            break;
        }
        case '\0': --p; continue;  // a lone % at the end
        default: field = std::string("%") + *p; break;
        }
        if (zero && !left && *p != 's' && *p != 'c' && field.size() < width) {
            size_t signs = (!field.empty() && field[0] == '-') ? 1 : 0;
            field.insert(signs, width - field.size(), '0');
        }
        Append(out, field, left, width);
    }
    va_end(ap);
    if (out.size() > kWsprintfLimit - 1) out.resize(kWsprintfLimit - 1);
    std::memcpy(lpszOut, out.c_str(), out.size() + 1);
    return int(out.size());
}

LPSTR AnsiUpper(LPSTR lpsz) {
    // Letters a to z only: our texts are UTF-8, whose multi-byte letters must stay whole.
    if (!lpsz) return lpsz;
    for (char* p = lpsz; *p; ++p)
        if (*p >= 'a' && *p <= 'z') *p = char(*p - 'a' + 'A');
    return lpsz;
}
