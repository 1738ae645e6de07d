// Variables set to a constant, set where they are first used.
//
// Where a variable gets its first value is the author's habit, not the
// program: one declares every variable at the top of the function
// (`int i = 0, sum = 0;` before reading the input), another right before
// the loop that needs it, and a student who hides a copy moves the
// declarations about to cut its runs. A setting whose value reads nothing
// (`x = 0;`, `found = false;`, `sum = -1;`) may move down its block past
// every statement that does not name `x` without changing what the program
// does. So such a setting stands right before the first statement of its
// block that names the variable; one no later statement names stays where
// it is, as does one that would move past a `case`, a label or a
// preprocessor line.
#pragma once

#include <vector>

#include "batch/code_scan.h"

namespace batch {

/// `in` (after rewrite_statements: declarations are settings) with every
/// setting of a constant moved down to the first statement of its block
/// that names its variable.
std::vector<RawToken> constants_set_where_used(std::vector<RawToken> in);

}  // namespace batch
