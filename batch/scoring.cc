// Template and common-code removal, pair scoring and ranking.
#include "batch/scoring.h"

#include <algorithm>
#include <cmath>

#include "batch/fnv.h"
#include "batch/parallel.h"
#include "compare/verdict.h"

namespace batch {
namespace {

// True when the pair is to be tiled second against first: the order is
// the contents', never the names' or the arguments'.
bool tiled_swapped(const Prepared& first, const Prepared& second) {
  // Pairs are ordered by content hash first and by the full text when hashes tie; identical texts
  // give false both ways, so either order is then tiled the same.
  if (first.content != second.content) return first.content > second.content;
  return first.text > second.text;
}

}  // namespace

// Each submission is masked in two stages: tiles against the base (template) text first, then
// spans common to many submissions. The common search must see the template masks, so it runs only
// after the first parallel pass has finished for every submission.
std::vector<Prepared> prepare_all(const std::vector<Submission>& subs, const Preparation& how,
                                  unsigned jobs) {
  std::vector<Prepared> prepared(subs.size());
  compare::TileSource base_source;
  base_source.prepare(how.base);
  // Each job writes only its own prepared[k]; base_source is prepared before the loop and is only
  // read inside it.
  parallel_for(subs.size(), jobs, [&](std::size_t k) {
    Prepared& p = prepared[k];
    const std::string& tokens = subs[k].tokens;
    p.text = tokens;
    p.content = fnv1a(tokens);
    p.allowed.assign(tokens.size(), 1);
    if (!how.base.empty()) {
      thread_local compare::GreedyTiler tiler;
      compare::TileSource own;
      own.prepare(tokens);
      p.template_tiles = tiler.run(own, base_source, how.min_match);
      for (const compare::Match& m : p.template_tiles)
        std::fill_n(p.allowed.begin() + static_cast<std::ptrdiff_t>(m.a), m.length, 0);
    }
  });
  // MaskedText points into each allowed vector, so those vectors must not be resized until
  // find_common returns.
  std::vector<MaskedText> texts;
  for (std::size_t k = 0; k < subs.size(); ++k)
    texts.push_back(MaskedText{subs[k].tokens, prepared[k].allowed.data()});
  std::vector<std::vector<Span>> common = find_common(texts, how.common, jobs);
  parallel_for(subs.size(), jobs, [&](std::size_t k) {
    Prepared& p = prepared[k];
    p.common = std::move(common[k]);
    for (const Span& s : p.common) std::fill_n(p.allowed.begin() + s.start, s.length, 0);
    auto allowed_in = [&](std::size_t from, std::size_t to) {
      return static_cast<std::size_t>(
          std::count(p.allowed.begin() + static_cast<std::ptrdiff_t>(from),
                     p.allowed.begin() + static_cast<std::ptrdiff_t>(to), 1));
    };
    // The token string holds working code in [0, code_end), comment and literal text in [code_end,
    // aside_end), and idle code from aside_end to the end. For example, code_end 100, aside_end
    // 130 and 150 tokens give code_length over [0,100), length over [0,130) and idle_length over
    // [130,150), each counting only allowed tokens.
    p.idle_end = p.allowed.size();
    p.idle_begin = std::min(subs[k].aside_end, p.idle_end);
    p.code_length = allowed_in(0, std::min(subs[k].code_end, p.idle_begin));
    p.length = allowed_in(0, p.idle_begin);
    p.idle_length = allowed_in(p.idle_begin, p.idle_end);
  });
  if (how.names) {
    std::vector<NameVector> names = name_vectors(subs, how.given, jobs);
    for (std::size_t k = 0; k < subs.size(); ++k) prepared[k].names = std::move(names[k]);
  }
  // Without this, sources stay unprepared until prepare_sources is called for the pairs that need
  // them.
  if (how.sources)
    prepare_sources(&prepared, std::vector<std::uint8_t>(subs.size(), 1), how.min_match, jobs);
  return prepared;
}

// Entries already ready or not needed are skipped, so repeated calls only prepare what is new.
void prepare_sources(std::vector<Prepared>* prepared, const std::vector<std::uint8_t>& needed,
                     int min_match, unsigned jobs) {
  parallel_for(prepared->size(), jobs, [&](std::size_t k) {
    Prepared& p = (*prepared)[k];
    if (!needed[k] || p.ready) return;
    // With no allowed idle token, the allowed mask alone already keeps idle code out of the
    // working source.
    if (p.idle_length == 0) {
      p.source.prepare(p.text, p.allowed.data());
    } else {
      // Idle code is masked out of the working source and prepared on its own, so working code
      // never tiles against idle code. Idle match offsets are therefore relative to idle_begin.
      std::vector<std::uint8_t> working = p.allowed;
      std::fill(working.begin() + static_cast<std::ptrdiff_t>(p.idle_begin),
                working.begin() + static_cast<std::ptrdiff_t>(p.idle_end), 0);
      p.source.prepare(p.text, working.data());
      p.idle.prepare(p.text.substr(p.idle_begin, p.idle_end - p.idle_begin),
                     p.allowed.data() + p.idle_begin);
      p.idle.prepare_grams(min_match);
    }
    p.source.prepare_grams(min_match);
    p.ready = true;
  });
}

namespace {

// The tiles of `a` against `b`: their code that works and the text of
// their comments and messages, then their code that does nothing against
// each other's.
std::vector<compare::Match> all_tiles(const Prepared& a, const Prepared& b, int min_match) {
  thread_local compare::GreedyTiler tiler;
  std::vector<compare::Match> tiles = tiler.run(a.source, b.source, min_match);
  // Idle code is tiled only against the other submission's idle code, and the offsets are shifted
  // back to positions in the whole token string.
  if (a.idle_length > 0 && b.idle_length > 0)
    for (compare::Match m : tiler.run(a.idle, b.idle, min_match)) {
      m.a += a.idle_begin;
      m.b += b.idle_begin;
      tiles.push_back(m);
    }
  return tiles;
}

}  // namespace

std::vector<compare::Match> tiles_of(const std::vector<Prepared>& prepared, std::uint32_t first,
                                     std::uint32_t second, int min_match) {
  const Prepared& x = prepared[first];
  const Prepared& y = prepared[second];
  // Tiling always runs in content order so the tiles do not depend on argument order; swapping a
  // and b back makes m.a refer to `first` again.
  if (!tiled_swapped(x, y)) return all_tiles(x, y, min_match);
  std::vector<compare::Match> tiles = all_tiles(y, x, min_match);
  for (compare::Match& m : tiles) std::swap(m.a, m.b);
  return tiles;
}

PairScore score_pair(const std::vector<Prepared>& prepared, std::uint32_t i, std::uint32_t j,
                     int min_match, const ScoreRule& rule) {
  thread_local compare::GreedyTiler tiler;
  PairScore s;
  s.first = i;
  s.second = j;
  const bool swapped = tiled_swapped(prepared[i], prepared[j]);
  const Prepared& a = prepared[swapped ? j : i];
  const Prepared& b = prepared[swapped ? i : j];
  auto add = [&](const compare::Match& m) {
    s.matched += m.length;
    s.longest = std::max(s.longest, static_cast<std::uint32_t>(m.length));
    ++s.tiles;
  };
  // Only the totals and the longest tile are kept, so the match direction needs no swapping back
  // here.
  for (const compare::Match& m : tiler.run(a.source, b.source, min_match)) add(m);
  // Code that does nothing counts in the lengths as far as it is tiled.
  const std::uint64_t working = s.matched;
  if (a.idle_length > 0 && b.idle_length > 0)
    for (const compare::Match& m : tiler.run(a.idle, b.idle, min_match)) add(m);
  const std::size_t length_a = a.length + (s.matched - working);
  const std::size_t length_b = b.length + (s.matched - working);
  const std::size_t shorter = std::min(length_a, length_b);
  const auto matched = static_cast<double>(s.matched);
  s.coverage = shorter == 0 ? 0.0 : matched / static_cast<double>(shorter);
  s.names = name_agreement(a.names, b.names);
  s.score = score_of(s.matched, length_a, length_b, std::max(a.code_length, b.code_length), s.names,
                     rule);
  s.similarity = length_a + length_b == 0 ? 0.0f
                                          : compare::similarity(static_cast<long long>(s.matched),
                                                                static_cast<long long>(length_a),
                                                                static_cast<long long>(length_b));
  return s;
}

// The matched count is divided by the geometric mean of the lengths, which is never taken below
// rule.guard, and the result is capped at 1. For example, 110 matched over lengths 220 and 170
// gives 110/193.4 ≈ 0.57 when the guard is smaller.
double code_of(std::uint64_t matched, std::size_t length_a, std::size_t length_b,
               const ScoreRule& rule) {
  const double mean = std::sqrt(static_cast<double>(length_a) * static_cast<double>(length_b));
  const double guarded = std::max(mean, static_cast<double>(rule.guard));
  return guarded == 0 ? 0.0 : std::min(1.0, static_cast<double>(matched) / guarded);
}

// Name agreement moves the code score toward 1 by at most code·(1−code): code 0.5 with names 1
// gives 0.75, while 0 and 1 stay as they are.
double with_names(double code, double names) {
  return code + std::clamp(names, 0.0, 1.0) * code * (1 - code);
}

ScoreRule rule_for(bool as_ccsim) {
  ScoreRule rule;
  // A padding of 0 makes contained_of return 0, so only code_of and names count.
  if (as_ccsim) rule.padding = 0;
  return rule;
}

// This measures the matched share of the shorter submission. The base is never below the larger
// submission's code (capped at most_code) divided by padding, nor below guard, so a very short
// text cannot score high on containment alone. rule.margin is then subtracted, with a floor of 0.
double contained_of(std::uint64_t matched, std::size_t length_a, std::size_t length_b,
                    std::size_t most_code, const ScoreRule& rule) {
  if (rule.padding <= 0) return 0;
  const auto shorter = static_cast<double>(std::min(length_a, length_b));
  const auto code = static_cast<double>(std::min(most_code, std::max(length_a, length_b)));
  const double base = std::max({shorter, code / rule.padding, static_cast<double>(rule.guard)});
  return std::max(0.0, std::min(1.0, static_cast<double>(matched) / base) - rule.margin);
}

double score_of(std::uint64_t matched, std::size_t length_a, std::size_t length_b,
                std::size_t most_code, double names, const ScoreRule& rule) {
  return std::max(with_names(code_of(matched, length_a, length_b, rule), names),
                  contained_of(matched, length_a, length_b, most_code, rule));
}

// Higher score ranks first, then higher similarity; names break the remaining ties, so the sort
// order is fully determined.
bool ranks_before(const PairScore& x, const std::string& x_first, const std::string& x_second,
                  const PairScore& y, const std::string& y_first, const std::string& y_second) {
  if (x.score != y.score) return x.score > y.score;
  if (x.similarity != y.similarity) return x.similarity > y.similarity;
  if (x_first != y_first) return x_first < y_first;
  return x_second < y_second;
}

void rank(std::vector<PairScore>* scores, const std::vector<Submission>& subs) {
  std::sort(scores->begin(), scores->end(), [&](const PairScore& x, const PairScore& y) {
    return ranks_before(x, subs[x.first].name, subs[x.second].name, y, subs[y.first].name,
                        subs[y.second].name);
  });
}

}  // namespace batch
