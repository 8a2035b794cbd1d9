// Splits one source line into tokens. The language is line-oriented, so a token never spans lines;
// `#` starts a comment that runs to the end of the line.
#pragma once
#include <string>
#include <vector>

namespace showlang {

enum class TokenKind { Word, Number, Clock, String, Equals, Comma, Colon };

struct Token {
    TokenKind kind;
    std::string text;  // as written; for strings the decoded characters
    int column;        // 1-based
};

// The lines of a source file. LF, CRLF and a lone CR (old Mac editors) each end a line, so a file
// saved either way reads the same and keeps its line numbers; a UTF-8 byte-order mark at the start
// is skipped.
std::vector<std::string> sourceLines(const std::string& text);

// Returns false with `error` and `errorColumn` set when the line holds something that is no token.
bool lexLine(const std::string& line, std::vector<Token>& tokens, std::string& error, int& errorColumn);

// A byte as a message shows it: printable ASCII as itself, anything else (control bytes, NUL, bytes
// of other encodings) as \xNN, so a message never sends raw control codes to a terminal.
std::string printableByte(char c);

const char* tokenKindName(TokenKind kind);
// Quotes a string so that lexLine reads it back as the same characters.
std::string quoteString(const std::string& text);

// A whole number written in decimal digits only, up to 1 000 000; -1 for anything else (no digits,
// other characters, or too large: names like op99999999999 must be refused, not overflow).
int parseDecimal(const std::string& digits);

}  // namespace showlang
