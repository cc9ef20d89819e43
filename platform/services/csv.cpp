/*
 * Parses CSV in one pass over the characters, with a flag for being inside quotes. Characters
 * collect in a field, fields in a row, and finished rows go into the table together with their
 * starting line. A quote left open ends the parse with an error.
 */
#include "platform/services/csv.h"

namespace platform {

CsvTable ParseCsv(std::string_view text) {
    CsvTable table;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    CsvRow row;
    std::string field;
    bool quoted = false;      // inside a quoted field
    bool wasQuoted = false;   // the current field had quotes (so "" is a value)
    int line = 1, rowLine = 1, quoteLine = 1;
    auto endField = [&] {
        row.push_back(std::move(field));
        field.clear();
        wasQuoted = false;
    };
    auto endRow = [&] {
        endField();
        bool blank = row.size() == 1 && row[0].empty();
        if (!blank) {
            table.rows.push_back(std::move(row));
            table.lines.push_back(rowLine);
        }
        row.clear();
    };

    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '"') {
                // A doubled quote inside quotes stands for one: "a ""b""" yields a "b". A single
                // one closes the quoted part.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n') ++line;
                field += c;
            }
            continue;
        }
        switch (c) {
            case '"':
                quoted = wasQuoted = true;
                quoteLine = line;
                break;
            case ',': endField(); break;
            case '\r':
                if (i + 1 < text.size() && text[i + 1] == '\n') break;  // CRLF: the LF ends it
                [[fallthrough]];
            case '\n':
                endRow();
                rowLine = ++line;
                break;
            default: field += c;
        }
    }
    if (quoted) {
        table.error = "line " + std::to_string(quoteLine) + ": a quoted field is never closed";
        // The unfinished row is left out of the table.
        return table;
    }
    // Finishes a last row that has no line end. After a final line break all three tests are
    // false, so no extra row appears.
    if (!field.empty() || !row.empty() || wasQuoted) endRow();
    return table;
}

}  // namespace platform
