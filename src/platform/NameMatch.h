// Name comparison rules of the Windows-style search: wildcard patterns without regard to
// case, and the order in which a folder's entries are listed.
#pragma once

#include <string>
#include <string_view>

// True when `pattern` holds "*" or "?".
bool HasWildcard(std::string_view pattern);

// Matches `name` against `pattern` without regard to case: "*" any run, "?" one character,
// "*.*" every name with or without a dot; an empty pattern matches nothing.
bool MatchesPattern(std::string_view pattern, std::string_view name);

// True when the two names are equal without regard to case.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// The name with each character folded as EqualIgnoringCase folds it: two names are equal
// without regard to case exactly when their folded forms are equal.
std::u32string FoldedName(std::string_view name);

// The key of the listing order: the name folded to upper case (UTF-8, so comparing keys
// byte by byte compares characters). Entries are ordered by key, then by their own bytes.
std::string ListingKey(std::string_view name);
