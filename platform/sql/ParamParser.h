#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sql {

// SQL text with its `:NAME` markers replaced by positional `?`.
struct ParsedSql {
    std::string text;
    std::vector<std::string> names;  // one per marker, in order; "" for a `?` already present
    std::vector<std::size_t> markers;  // where each marker's `?` stands in `text`
};

// Turns `:NAME` markers into `?`, one parameter per occurrence. String literals, quoted
// identifiers and comments are copied unchanged. PSQL bodies are left alone: in
// CREATE/ALTER/RECREATE PROCEDURE, TRIGGER, FUNCTION and PACKAGE no marker is taken, and in
// EXECUTE BLOCK only the input list before AS is scanned.
ParsedSql parseParams(std::string_view sql);

}  // namespace sql
