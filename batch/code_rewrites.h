// Rewrites of a scanned source that keep what the program does and drop
// how it is spelled out: the forms a student who hides a copy turns code
// into, made one form again.
#pragma once

#include <vector>

#include "batch/code_scan.h"

namespace batch {

/// Object-like macros (`#define LOOP for`) and plain typedefs (`typedef
/// long long num;`) read through: each use of the name becomes the tokens
/// it stands for, placed where the name stands. The lines that make them
/// stay (a shared block of them is evidence too). An alias that names
/// another is read through that too.
std::vector<RawToken> read_through_aliases(const std::vector<RawToken>& in);

/// The statements as what they do:
/// - declarations of functions outside every function are left out;
/// - in the file that holds `main`, a function no one calls (every use of
///   its name is where it is declared or defined, outside every function,
///   or in its own body) is taken out and written, rewritten as the rest
///   is, to `idle` (when given); a file without `main` holds functions
///   other files call;
/// - `if (0) ...` and `while (0) ...` with no `else` (or a condition of two
///   bounds on one name that no value meets, `x < 0 && x > 0`) are left
///   out, as is an empty statement first in a block (`{ ; x++; }`);
/// - `for (a; b; c) s` is `a; while (b) { s c; }`, an empty loop too: its
///   step may set what is read after it (`for (n = 0; s[n]; n++);`);
/// - `return c ? x : y;` and `v = c ? x : y;` are `if (c) ... else ...`;
/// - a declaration keeps only what it sets: `int x = 1, y;` is `x = 1;`, and
///   what it sets of a variable named nowhere else goes to `idle` too.
std::vector<RawToken> rewrite_statements(const std::vector<RawToken>& in,
                                         std::vector<RawToken>* idle = nullptr);

}  // namespace batch
