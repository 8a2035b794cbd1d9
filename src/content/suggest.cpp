/*
 * Finds the names closest to a misspelt word and phrases them as a "did you mean" tail for error
 * messages. editDistance scores each candidate without regard to case. didYouMean keeps only the
 * names at the smallest distance found so far, starting from the nearEnough limit. foundSuggesting
 * puts the word itself in front, and namesInList splits a comma-separated list into candidate
 * names.
 */
#include "content/suggest.h"

#include <algorithm>
#include <cctype>

namespace suggest {

namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// A name further than this from what was written is a different word, not a misspelling.
int nearEnough(std::string_view found) { return std::max<int>(2, static_cast<int>(found.size()) / 3); }

}  // namespace

// Keeps a single row of the dynamic-programming table: row[j] is the distance from a's first i
// characters to b's first j. diagonal saves the previous row's row[j - 1] before it is
// overwritten. Example: "Cam" to "cap" is 1, since C and c match and only m/p is replaced.
int editDistance(std::string_view a, std::string_view b) {
    std::vector<int> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string didYouMean(std::string_view found, const std::vector<std::string>& names) {
    // The limit starts at nearEnough: max(2, 8 / 3) = 2 for an eight-letter word, 3 for a
    // nine-letter one. Each strictly closer name lowers it and drops the names kept so far.
    int best = nearEnough(found);
    std::vector<const std::string*> nearest;
    for (const std::string& name : names) {
        if (name == found) continue;
        const int d = editDistance(found, name);
        if (d > best) continue;
        if (d < best) {
            best = d;
            nearest.clear();
        }
        // Ties fill at most three places, and a name listed twice is kept once.
        if (d == best && nearest.size() < 3 &&
            std::none_of(nearest.begin(), nearest.end(), [&](const std::string* n) { return *n == name; }))
            nearest.push_back(&name);
    }
    if (nearest.empty()) return "";
    std::string out = "; did you mean ";
    // One name stands alone, two join with " or ", three read "A, B or C".
    for (size_t i = 0; i < nearest.size(); ++i)
        out += (i == 0 ? "" : i + 1 == nearest.size() ? " or " : ", ") + *nearest[i];
    return out + "?";
}

std::vector<std::string> namesInList(std::string_view list) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string_view::npos) comma = list.size();
        std::string_view item = list.substr(start, comma - start);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        if (!item.empty()) out.emplace_back(item);
        start = comma + 1;
    }
    return out;
}

std::string foundSuggesting(std::string_view found, const std::vector<std::string>& names) {
    return "found '" + std::string(found) + "'" + didYouMean(found, names);
}

}  // namespace suggest
