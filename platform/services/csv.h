#pragma once
// CSV as spreadsheets write it: commas, double quotes around fields that
// hold commas, quotes ("") or line breaks, LF or CRLF line ends.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using CsvRow = std::vector<std::string>;

struct CsvTable {
    std::vector<CsvRow> rows;
    std::vector<int> lines;  // the line each row starts on (1-based), for messages
    std::string error;       // empty when the whole text parsed
};

// Parses `text`; a UTF-8 byte-order mark is skipped, blank lines are dropped.
// On an unterminated quote, `error` names the line and the rows before it stay.
CsvTable ParseCsv(std::string_view text);

}  // namespace platform
