// Just enough JSON to hand the menu, dialog and file dialog models to the page.
#pragma once

#include <cstdio>
#include <string>

namespace platform::web {

// The game's texts are Latin-1 (as Windows 3.1 kept them); the page reads UTF-8.
inline std::string Utf8FromLatin1(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// What the page hands back (UTF-8) in the game's Latin-1; a character beyond it becomes '?'.
inline std::string Latin1FromUtf8(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + length > s.size()) length = s.size() - i;
        if (length == 1) {
            out += c < 0x80 ? char(c) : '?';
        } else if (length == 2 && c <= 0xC3 && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
            out += char(((c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F));
        } else {
            out += '?';
        }
        i += length;
    }
    return out;
}

// A JSON string literal, quotes included, of a Latin-1 text.
inline std::string JsonString(const std::string& latin1) {
    std::string s = Utf8FromLatin1(latin1);
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += char(c);
                }
        }
    }
    return out + "\"";
}

inline std::string JsonBool(bool b) { return b ? "true" : "false"; }

}  // namespace platform::web
