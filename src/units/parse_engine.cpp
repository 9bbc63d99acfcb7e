// The typed-value reader: candidates, forking, the grammar, and the evaluation of the chosen candidate.

#include "units/parse_engine.h"

#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/survey/computations.h"
#include "units/number_text.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"
#include "units/texts.h"

#include <cmath>

using namespace units;

namespace {

// A valid candidate has at most seven words, and words are never joined again, so a longer candidate is
// dropped at once. A text with many range marks still forks into very many candidates; past this many the
// text is refused rather than left to run on. No text that the grammar accepts comes near it.
constexpr std::size_t kMaxWords = 7;
constexpr std::size_t kMaxCandidates = 4000;

bool IsOperatorKind(WordKind kind) { return kind >= WordKind::Plus && kind <= WordKind::Divide; }

bool IsValueKind(WordKind kind) { return kind >= WordKind::Angle && kind <= WordKind::Station; }

CParseWord Marked(const QString& text, WordKind kind) {
  CParseWord word;
  word.text = text;
  word.kind = kind;
  return word;
}

CParseWord Unclassified(const QString& text) { return Marked(text, WordKind::Unclassified); }

double ReadDoubleOrValue(const CParseWord& word) { return ReadDouble(word.text.trimmed()).value_or(word.value); }

}  // namespace

bool CParseWord::IsValue() const { return IsValueKind(kind); }

bool CParseWord::IsOperator() const { return IsOperatorKind(kind); }

std::optional<double> CParseWord::Apply(double left, double right) const {
  switch (kind) {
    case WordKind::Plus:
      return left + right;
    case WordKind::Minus:
      return left - right;
    case WordKind::Times:
      return left * right;
    case WordKind::Divide:
      return left / right;
    default:
      return std::nullopt;
  }
}

bool CParseChain::MatchesForm() const {
  std::string form;
  for (const CParseWord& word : words) {
    if (word.kind == WordKind::Unclassified || word.kind == WordKind::Unreadable) return false;
    form += word.IsValue()                 ? 'v'
            : word.IsOperator()            ? 'o'
            : word.kind == WordKind::Point ? 'p'
            : word.kind == WordKind::Range ? 'r'
                                           : '?';
  }
  if (form.size() == 1) return true;
  static const char* const kForms[] = {"vov", "prp", "voprp", "prpov", "prprp", "prprpov", "voprprp", "prpoprp"};
  for (const char* known : kForms)
    if (form == known) return true;
  return false;
}

void CParseChain::ReplaceWord(std::size_t index, const std::vector<CParseWord>& replacement) {
  words.erase(words.begin() + static_cast<std::ptrdiff_t>(index));
  words.insert(words.begin() + static_cast<std::ptrdiff_t>(index), replacement.begin(), replacement.end());
}

bool CParseChain::HoldsRange() const {
  for (const CParseWord& word : words)
    if (word.kind == WordKind::Range || (word.kind == WordKind::Unclassified && word.text.contains(u".."))) return true;
  return false;
}

CParseEngine::CParseEngine(const CSurveyUtility& utility, const IPointLookup* points)
    : m_utility(utility), m_points(points) {}

bool CParseEngine::EvaluateDistance(const QString& text, double* result, QString* error, int inputUnit, int outputUnit,
                                    bool allowRecall, bool allowArithmetic) {
  const int current = m_utility.GetDistanceUnit(false);
  SetUnits(inputUnit != kCurrentUnit ? inputUnit : current, outputUnit != kCurrentUnit ? outputUnit : current);
  return Evaluate(allowArithmetic ? ReadingMode::Distance : ReadingMode::Station, text, result, error, allowRecall,
                  allowArithmetic);
}

bool CParseEngine::EvaluateAngle(const QString& text, double* result, QString* error, int inputUnit, int outputUnit,
                                 bool quadrantBearingsShown, bool allowRecall, bool allowArithmetic, bool isAngle) {
  SetUnits(inputUnit != kCurrentUnit ? inputUnit : m_utility.GetAngleUnit(false),
           outputUnit != kCurrentUnit ? outputUnit : kDegrees);
  const ReadingMode mode = quadrantBearingsShown && !isAngle ? ReadingMode::QuadrantDirection : ReadingMode::Angle;
  m_bearingToShown = !isAngle && m_utility.GetDirectionType(false) == kSouthAzimuth ? 180 : 0;
  return Evaluate(mode, text, result, error, allowRecall, allowArithmetic);
}

bool CParseEngine::Evaluate(ReadingMode mode, const QString& text, double* result, QString* error, bool allowRecall,
                            bool allowArithmetic) {
  m_allowArithmetic = allowArithmetic;
  m_chains.clear();
  m_chains.push_back(CParseChain{{Unclassified(text)}});

  const auto asAlternatives = [](std::vector<CParseWord> readings) {
    std::vector<std::vector<CParseWord>> alternatives;
    for (CParseWord& reading : readings) alternatives.push_back({std::move(reading)});
    return alternatives;
  };

  // The whole text first: a text that one reader accepts is never split.
  if (auto readings = InterpretWord(mode, m_chains[0].HoldsRange(), m_chains[0].words[0]); !readings.empty())
    Fork(0, 0, asAlternatives(std::move(readings)));

  // Then the first unclassified word of the first candidate that has one, until none is left. Candidates
  // before `open` have none: forks only change the candidate at hand and append new ones.
  bool refused = false;
  std::size_t open = 0;
  while (open < m_chains.size()) {
    auto& words = m_chains[open].words;
    std::size_t index = 0;
    while (index < words.size() && words[index].kind != WordKind::Unclassified) ++index;
    if (index == words.size()) {
      ++open;
      continue;
    }
    if (m_chains.size() > kMaxCandidates) {
      refused = true;
      break;
    }
    const CParseWord word = words[index];
    if (auto splits = SplitWord(word, allowRecall, allowArithmetic); !splits.empty()) {
      Fork(open, index, splits);
    } else if (auto readings = InterpretWord(mode, m_chains[open].HoldsRange(), word); !readings.empty()) {
      Fork(open, index, asAlternatives(std::move(readings)));
    } else {
      // Unreadable: this candidate can never be valid.
      m_chains[open].words = {Marked(word.text, WordKind::Unreadable)};
    }
  }

  if (result) *result = 0;
  std::optional<double> value;
  if (!refused) {
    for (const CParseChain& chain : m_chains) {
      if (!chain.MatchesForm()) continue;
      value = EvaluateChain(mode, chain);
      break;
    }
  }
  // A division by zero or an overflow is no value that a field may store.
  if (value && std::isfinite(*value)) {
    if (result) *result = *value;
    return true;
  }
  if (error) *error = ErrorText(mode, text);
  return false;
}

std::vector<std::vector<CParseWord>> CParseEngine::SplitWord(const CParseWord& word, bool allowRecall,
                                                             bool allowArithmetic) const {
  std::vector<std::vector<CParseWord>> splits;
  const QString& text = word.text;
  const qsizetype length = text.size();
  if (allowRecall) {
    for (qsizetype p = text.indexOf(u".."); p >= 0; p = text.indexOf(u"..", p + 1)) {
      if (p > 0 && p < length - 2)
        splits.push_back(
            {Unclassified(text.left(p)), Marked(QStringLiteral(".."), WordKind::Range), Unclassified(text.mid(p + 2))});
    }
  }
  if (allowArithmetic) {
    // Degrees, minutes and seconds may be typed with two "-" ('12-30-15'): such a word is not split.
    const qsizetype firstMinus = text.indexOf(u'-');
    const bool twoMinus = firstMinus > 0 && text.indexOf(u'-', firstMinus + 1) >= 0;
    if (!twoMinus) {
      static const struct {
        char16_t sign;
        WordKind kind;
      } kOperators[] = {
          {u'+', WordKind::Plus}, {u'-', WordKind::Minus}, {u'*', WordKind::Times}, {u'/', WordKind::Divide}};
      for (const auto& [sign, kind] : kOperators) {
        const qsizetype at = text.indexOf(QChar(sign));
        if (at <= 0 || at >= length) continue;  // A leading sign is no operator.
        const QString left = text.left(at);
        const QString right = text.mid(at + 1);
        if (!left.isEmpty() && !right.isEmpty())
          splits.push_back({Unclassified(left), Marked(QString(QChar(sign)), kind), Unclassified(right)});
        break;
      }
    }
  }
  return splits;
}

void CParseEngine::Fork(std::size_t chain, std::size_t word, const std::vector<std::vector<CParseWord>>& alternatives) {
  const CParseChain original = m_chains[chain];
  const auto place = [&](CParseChain& target, const std::vector<CParseWord>& alternative) {
    target.ReplaceWord(word, alternative);
    if (target.words.size() > kMaxWords) target.words = {Marked({}, WordKind::Unreadable)};
  };
  for (std::size_t i = 1; i < alternatives.size(); ++i) {
    CParseChain copy = original;
    place(copy, alternatives[i]);
    m_chains.push_back(std::move(copy));
  }
  place(m_chains[chain], alternatives.front());
}

std::optional<double> CParseEngine::Recall(ReadingMode mode, const CParseWord& a, const CParseWord& b) const {
  if (!a.point || !b.point || !a.point->IsDefined() || !b.point->IsDefined()) return std::nullopt;
  if (mode == ReadingMode::Angle || mode == ReadingMode::QuadrantDirection) {
    const double direction = m_utility.ToDisplayDirection(azm(*a.point, *b.point));
    return m_outputUnit == kDegrees ? direction : m_utility.ConvertAngle(direction, kDegrees, m_outputUnit);
  }
  const double distance = dist(*a.point, *b.point);
  return m_outputUnit == m_utility.GetDistanceUnit(false)
             ? distance
             : m_utility.ConvertDistance(distance, kCurrentUnit, m_outputUnit);
}

std::optional<double> CParseEngine::Recall(ReadingMode mode, const CParseWord& a, const CParseWord& b,
                                           const CParseWord& c) const {
  if (!a.point || !b.point || !c.point) return std::nullopt;
  if (!a.point->IsDefined() || !b.point->IsDefined() || !c.point->IsDefined()) return std::nullopt;
  if (mode == ReadingMode::Angle || mode == ReadingMode::QuadrantDirection) {
    // The angle at b, turned clockwise from a to c.
    double back = m_utility.ToDisplayDirection(azm(*b.point, *a.point));
    const double ahead = m_utility.ToDisplayDirection(azm(*b.point, *c.point));
    if (back > ahead) back -= 360;
    const double angle = ahead - back;
    return m_outputUnit == kDegrees ? angle : m_utility.ConvertAngle(angle, kDegrees, m_outputUnit);
  }
  const double distance = dist(*a.point, *b.point) + dist(*b.point, *c.point);
  return m_outputUnit == m_utility.GetDistanceUnit(false)
             ? distance
             : m_utility.ConvertDistance(distance, kCurrentUnit, m_outputUnit);
}

std::optional<double> CParseEngine::EvaluateChain(ReadingMode mode, const CParseChain& chain) const {
  const auto& w = chain.words;
  const auto bare = [](const CParseWord& word) { return word.IsValue() && IsPlainNumber(word.text); };
  // A factor or divisor typed as a bare number is a plain number, not a length or angle in the input unit:
  // '10*2' in feet wanted in metres is 6.096, not 1.858.
  const auto combine = [&](std::optional<double> left, const CParseWord* leftWord, const CParseWord& op,
                           std::optional<double> right, const CParseWord* rightWord) -> std::optional<double> {
    if (!left || !right) return std::nullopt;
    const bool scaling = op.kind == WordKind::Times || op.kind == WordKind::Divide;
    const bool rightPlain = scaling && rightWord && bare(*rightWord);
    if (rightPlain) right = ReadDoubleOrValue(*rightWord);
    if (op.kind == WordKind::Times && leftWord && bare(*leftWord) && !rightPlain) left = ReadDoubleOrValue(*leftWord);
    return op.Apply(*left, *right);
  };
  const auto value = [](const CParseWord& word) -> std::optional<double> {
    if (!word.IsValue()) return std::nullopt;
    return word.value;
  };

  switch (w.size()) {
    case 1:
      return value(w[0]);
    case 3:
      if (w[1].IsOperator()) return combine(value(w[0]), &w[0], w[1], value(w[2]), &w[2]);
      return Recall(mode, w[0], w[2]);
    case 5:
      if (w[1].IsOperator()) return combine(value(w[0]), &w[0], w[1], Recall(mode, w[2], w[4]), nullptr);
      if (w[3].IsOperator()) return combine(Recall(mode, w[0], w[2]), nullptr, w[3], value(w[4]), &w[4]);
      return Recall(mode, w[0], w[2], w[4]);
    case 7:
      if (w[1].IsOperator()) return combine(value(w[0]), &w[0], w[1], Recall(mode, w[2], w[4], w[6]), nullptr);
      if (w[5].IsOperator()) return combine(Recall(mode, w[0], w[2], w[4]), nullptr, w[5], value(w[6]), &w[6]);
      return combine(Recall(mode, w[0], w[2]), nullptr, w[3], Recall(mode, w[4], w[6]), nullptr);
    default:
      return std::nullopt;
  }
}

QString CParseEngine::ErrorText(ReadingMode mode, const QString& text) const {
  switch (mode) {
    case ReadingMode::QuadrantDirection:
      return QSprintf(text::QuadrantDirectionNotRead, text);
    case ReadingMode::Station:
      return CLoadStr(text::StationNotRead) + text;
    default:
      return CLoadStr(text::ValueNotRead) + text;
  }
}
