/*
 * Splits source text into lines and each line into tokens, and holds helpers that messages and the
 * printer share: showing a byte, quoting a string so it lexes back the same, and reading bounded
 * decimals. lexLine scans left to right and picks each token's kind from its first character. It
 * hands numbers to lexNumber, which returns the index past the token, and strings to lexString,
 * which advances the index itself.
 */
#include "content/showlang/show_lexer.h"

#include <cctype>
#include <cstdio>

namespace showlang {

namespace {

bool isWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// '-' and '.' may continue a word but not start one, so `a-b.c` is one word, while a leading digit
// or sign starts a number.
bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A number: optional sign, digits with at most one point, then an optional unit suffix of letters
// and digits (`1.5w`, `96u`, `32x16`, `15deg`). `M:S.mmm` clock times are one token too.
size_t lexNumber(const std::string& s, size_t i, TokenKind& kind) {
    // A ':' followed by a digit turns the token into a Clock, so `1:30.250` is one token, while a
    // ':' with no digit after it is left for lexLine as a Colon. Otherwise a letter starts the
    // suffix: `32x16` is digits "32" and suffix "x16".
    size_t j = i;
    if (s[j] == '+' || s[j] == '-') ++j;
    while (j < s.size() && (isDigit(s[j]) || s[j] == '.')) ++j;
    kind = TokenKind::Number;
    if (j < s.size() && s[j] == ':' && j + 1 < s.size() && isDigit(s[j + 1])) {
        kind = TokenKind::Clock;
        ++j;
        while (j < s.size() && (isDigit(s[j]) || s[j] == '.')) ++j;
        return j;
    }
    if (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j])))
        while (j < s.size() && std::isalnum(static_cast<unsigned char>(s[j]))) ++j;
    return j;
}

// Expects `i` at the opening quote and leaves it past the closing one. `\x` needs two hex digits
// right after it, or it is an unknown escape. A backslash ending the line falls out of the loop
// and is reported as an unclosed string.
bool lexString(const std::string& s, size_t& i, std::string& out, std::string& error) {
    ++i;  // opening quote
    while (i < s.size() && s[i] != '"') {
        char c = s[i++];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i >= s.size()) break;
        char e = s[i++];
        if (e == '"' || e == '\\') {
            out += e;
        } else if (e == 'x' && i + 1 < s.size() && hexValue(s[i]) >= 0 && hexValue(s[i + 1]) >= 0) {
            out += static_cast<char>(hexValue(s[i]) * 16 + hexValue(s[i + 1]));
            i += 2;
        } else {
            error = "unknown escape in string (use \\\", \\\\ or \\xNN)";
            return false;
        }
    }
    if (i >= s.size()) {
        error = "string is not closed with \"";
        return false;
    }
    ++i;  // closing quote
    return true;
}

}  // namespace

std::vector<std::string> sourceLines(const std::string& text) {
    static constexpr char BOM[] = "\xEF\xBB\xBF";
    // The mark is skipped only at the very start of the text.
    size_t i = text.compare(0, 3, BOM) == 0 ? 3 : 0;
    std::vector<std::string> lines;
    while (i < text.size()) {
        const size_t end = text.find_first_of("\r\n", i);
        if (end == std::string::npos) {
            lines.push_back(text.substr(i));
            break;
        }
        lines.push_back(text.substr(i, end - i));
        // CRLF is one break, so "a\r\nb" gives two lines and "a\r\rb" three. A final break adds no
        // empty line: "a\n" gives one line.
        i = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::string printableByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) return std::string(1, c);
    static constexpr char HEX[] = "0123456789abcdef";
    // Other bytes print as two lowercase hex digits, so byte 0x07 shows as \x07.
    return std::string("\\x") + HEX[u >> 4] + HEX[u & 15];
}

bool lexLine(const std::string& s, std::vector<Token>& tokens, std::string& error, int& errorColumn) {
    tokens.clear();
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        int column = static_cast<int>(i) + 1;
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '=' || c == ',' || c == ':') {
            tokens.push_back({c == '=' ? TokenKind::Equals : c == ',' ? TokenKind::Comma : TokenKind::Colon,
                              std::string(1, c), column});
            ++i;
        } else if (c == '"') {
            std::string text;
            if (!lexString(s, i, text, error)) {
                errorColumn = column;
                return false;
            }
            tokens.push_back({TokenKind::String, text, column});
        } else if (isWordStart(c)) {
            size_t j = i;
            while (j < s.size() && isWordChar(s[j])) ++j;
            tokens.push_back({TokenKind::Word, s.substr(i, j - i), column});
            i = j;
        } else if (isDigit(c) || ((c == '-' || c == '+' || c == '.') && i + 1 < s.size() &&
                                  (isDigit(s[i + 1]) || s[i + 1] == '.'))) {
            TokenKind kind;
            size_t j = lexNumber(s, i, kind);
            tokens.push_back({kind, s.substr(i, j - i), column});
            i = j;
        } else {
            error = "unexpected character '" + printableByte(c) + "'";
            errorColumn = column;
            return false;
        }
    }
    return true;
}

const char* tokenKindName(TokenKind kind) {
    switch (kind) {
        case TokenKind::Word: return "a name";
        case TokenKind::Number: return "a number";
        case TokenKind::Clock: return "a clock time";
        case TokenKind::String: return "a string";
        case TokenKind::Equals: return "'='";
        case TokenKind::Comma: return "','";
        case TokenKind::Colon: return "':'";
    }
    return "a token";
}

// Writes uppercase hex escapes; hexValue accepts both cases, so lexString reads them back.
std::string quoteString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 32 || u >= 127) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The seven-digit cap keeps the value at most 9999999, within int, before the final limit. Leading
// zeros are accepted: "0007" reads as 7.
int parseDecimal(const std::string& digits) {
    if (digits.empty() || digits.size() > 7) return -1;
    int value = 0;
    for (char c : digits) {
        if (!isDigit(c)) return -1;
        value = value * 10 + (c - '0');
    }
    return value <= 1000000 ? value : -1;
}

}  // namespace showlang
