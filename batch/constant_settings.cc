// Bracket matching alone, as in the other rewrites: a block whose
// statements cannot be told apart is left as it is.
#include "batch/constant_settings.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "batch/code_brackets.h"

namespace batch {
namespace {

struct Move {
  std::size_t begin;  // the setting `x = constant;`
  std::size_t end;
  std::size_t to;  // the statement it goes before
};

// [b, e) is a value that reads nothing: literals, signs and brackets.
bool is_constant(const std::vector<RawToken>& in, std::size_t b, std::size_t e) {
  if (b >= e) return false;
  for (std::size_t k = b; k < e; ++k) {
    const RawToken& t = in[k];
    const bool literal = t.kind == CodeKind::kNumber || t.kind == CodeKind::kChar ||
                         t.kind == CodeKind::kString || is_word(t, "true") || is_word(t, "false") ||
                         is_word(t, "NULL") || is_word(t, "nullptr");
    const bool sign =
        is_symbol(t, "-") || is_symbol(t, "+") || is_symbol(t, "(") || is_symbol(t, ")");
    if (!literal && !sign) return false;
  }
  return true;
}

class Settings {
 public:
  explicit Settings(const std::vector<RawToken>& in) : in_(in) {}

  std::vector<RawToken> moved() {
    inner(0, in_.size());
    if (moves_.empty()) return in_;
    std::stable_sort(moves_.begin(), moves_.end(),
                     [](const Move& a, const Move& b) { return a.to < b.to; });
    std::vector<std::uint8_t> gone(in_.size(), 0);
    for (const Move& m : moves_)
      std::fill(gone.begin() + static_cast<std::ptrdiff_t>(m.begin),
                gone.begin() + static_cast<std::ptrdiff_t>(m.end), 1);
    std::vector<RawToken> out;
    out.reserve(in_.size());
    std::size_t next = 0;
    for (std::size_t k = 0; k < in_.size(); ++k) {
      for (; next < moves_.size() && moves_[next].to == k; ++next)
        out.insert(out.end(), in_.begin() + static_cast<std::ptrdiff_t>(moves_[next].begin),
                   in_.begin() + static_cast<std::ptrdiff_t>(moves_[next].end));
      if (!gone[k]) out.push_back(in_[k]);
    }
    return out;
  }

 private:
  void inner(std::size_t b, std::size_t e) {
    each_block(in_, b, e, [this](std::size_t from, std::size_t to) { statements(from, to); });
  }

  // The statements of one block, each setting of a constant moved down.
  void statements(std::size_t b, std::size_t e) {
    std::vector<std::pair<std::size_t, std::size_t>> list;
    for (std::size_t k = b; k < e;) {
      const std::size_t past = past_statement(in_, k, e);
      if (past == kNone) {
        inner(k, e);
        return;
      }
      list.emplace_back(k, past);
      inner(k, past);
      k = past;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      const auto [sb, se] = list[i];
      if (!sets_constant(sb, se)) continue;
      for (std::size_t j = i + 1; j < list.size(); ++j) {
        if (is_barrier(list[j].first)) break;
        if (!names(list[j].first, list[j].second, in_[sb].text)) continue;
        if (j > i + 1) moves_.push_back(Move{sb, se, list[j].first});
        break;
      }
    }
  }

  // `x = constant;` of a plain variable, on no preprocessor line.
  bool sets_constant(std::size_t b, std::size_t e) const {
    return e - b > 3 && is_identifier(in_[b]) && in_[b].directive == 0 &&
           is_symbol(in_[b + 1], "=") && is_symbol(in_[e - 1], ";") &&
           std::none_of(in_.begin() + static_cast<std::ptrdiff_t>(b),
                        in_.begin() + static_cast<std::ptrdiff_t>(e),
                        [](const RawToken& t) { return t.directive != 0; }) &&
           is_constant(in_, b + 2, e - 1);
  }

  // Nothing moves past a `case`, a label or a preprocessor line: what
  // runs before them is not what runs after.
  bool is_barrier(std::size_t k) const {
    const RawToken& t = in_[k];
    if (t.directive != 0 || is_word(t, "case") || is_word(t, "default")) return true;
    return is_identifier(t) && k + 1 < in_.size() && is_symbol(in_[k + 1], ":");
  }

  bool names(std::size_t b, std::size_t e, std::string_view name) const {
    for (std::size_t k = b; k < e; ++k)
      if (in_[k].directive != 0 || (is_identifier(in_[k]) && same_text(in_[k].text, name)))
        return true;
    return false;
  }

  const std::vector<RawToken>& in_;
  std::vector<Move> moves_;
};

}  // namespace

std::vector<RawToken> constants_set_where_used(std::vector<RawToken> in) {
  return Settings(in).moved();
}

}  // namespace batch
